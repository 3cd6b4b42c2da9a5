#pragma once

#include "cleanup/page_lengths.h"
#include "core/image.h"

namespace yelm {

// The part of a page that is looked at: clear of its own edges and of the image's, where shadows and tears lie.
class InnerPage {
 public:
  InnerPage(ImageView image, const Tetragon& page, int step_in)
      : size_(image.size()), margin_(MarginStep(page, step_in, image.x_dpi())), outline_(MovedInwards(page, margin_)) {}

  int margin() const { return margin_; }
  const Tetragon& outline() const { return outline_; }

  // Both may lie outside the image; `bottom` is the first row that is left out.
  int top() const { return std::max(margin_, WholePixels(std::min(outline_.top_left.y, outline_.top_right.y))); }
  int bottom() const {
    return std::min(size_.height - margin_, WholePixels(std::max(outline_.bottom_left.y, outline_.bottom_right.y)));
  }

  // These lie inside the image.
  Span rows() const { return Span{top(), bottom() - 1}.ClippedTo({0, size_.height - 1}); }
  Span ColumnsOf(int row) const {
    const int border = std::max(margin_, 0);
    const Span columns = GetTetragonRowSpan(outline_, row).ClippedTo({border, size_.width - border - 1});
    return columns.empty() ? Span{} : columns;
  }

 private:
  Size size_;
  int margin_;
  Tetragon outline_;
};

}  // namespace yelm
