// What the stages of one search through a strip share. They all work along rows: columns come transposed.
#pragma once

#include "barcode/linear/linear_engine.h"
#include "barcode/linear/symbologies/symbology.h"

namespace yelm::linear {

// Rows are searched in words of this many pixels, counted from the strip's left edge.
inline constexpr int kWordPixels = 16;
// Rows between the end of a symbol's bars and the next strip.
inline constexpr int kNextStripDistance = 20;

// Everything around the image is white.
inline bool IsBlackAt(ImageView image, int x, int y) {
  return image.bounds().Contains(x, y) && IsBlack(image.row(y), x);
}

struct LinearScanContext {
  ImageView image;
  ImageView page;  // the image, or for columns the page that it transposes
  Rect strip;      // its left edge is a multiple of kWordPixels, and may lie outside the image
  Axis axis;       // along which the page is read
  int flags;       // LinearScanFlags
  int symbologies;
  int line_limit;  // counted lines; 0 for all
  int line_step;
  int edge_tolerance;
  int lead_words;  // of white before a first bar
  int window;      // runs that are collected before a symbology is identified
  DecodeRules rules;
  const WidthFamilies& families;

  bool Has(int flag) const { return (flags & flag) != 0; }
  bool reads_forward() const { return Has(axis == Axis::kHorizontal ? kScanRowsForward : kScanColumnsForward); }
  bool reads_backward() const { return Has(axis == Axis::kHorizontal ? kScanRowsBackward : kScanColumnsBackward); }
};

// The rows of a strip in the order in which they are scanned: from the top, or from the middle outwards.
class LineOrder {
 public:
  explicit LineOrder(const LinearScanContext& scan)
      : rows_(scan.strip.rows()),
        step_(scan.line_step),
        alternates_(!scan.Has(kScanFromTop)),
        row_(rows_.first + (alternates_ ? rows_.length() / 2 : kTopMargin)),
        lower_(row_),
        upper_(row_) {}

  int row() const { return row_; }
  bool done() const { return row_ > rows_.last; }
  void Advance() {
    upper_is_next_ = upper_is_next_ && upper_ - step_ > rows_.first;
    row_ = upper_is_next_ ? upper_ -= step_ : lower_ += step_;
    upper_is_next_ = alternates_ && !upper_is_next_;
  }

 private:
  static constexpr int kTopMargin = 4;

  Span rows_;
  int step_;
  bool alternates_;
  int row_;
  int lower_;
  int upper_;
  bool upper_is_next_ = false;
};

}  // namespace yelm::linear
