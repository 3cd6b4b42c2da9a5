#pragma once

#include "core/attribute_store.h"

namespace yelm {

enum class HoleKind {
  kRejectedRectangular = -2,  // a rejected hole may still be taken back as part of a column
  kRejectedRound = -1,
  kDiscarded = 0,
  kRound = 1,
  kRectangular = 2,
};

enum class HoleColumnState { kSingle, kMatched, kAdded };

struct HoleEntry {
  Rect box;
  PixelPoint center;
  int diameter = 0;
  int half_width = 0;  // along the page's axes; -1 while unfitted
  int half_height = 0;
  int extent = 0;      // of a rectangular hole: the largest distance between two of its pixels, plus one
  int confidence = 0;  // percent
  HoleKind kind = HoleKind::kDiscarded;
  HoleColumnState column_state = HoleColumnState::kSingle;
  int sides = 0;          // the SideBit of each page side that the hole lies along
  double side_slope = 0;  // dx/dy of the page's left side

  bool is_hole() const { return kind == HoleKind::kRound || kind == HoleKind::kRectangular; }
};

inline constexpr int kMaxHoles = 100;

// The punch holes of one face, with the candidates that were turned down.
struct HolesInfo {
  uint8_t threshold = 0;  // below which a pixel was dark enough for a hole
  Vector<HoleEntry> entries;
};

namespace CHoleDet {

HolesInfo YRM_LoadResults(const AttributeStore& store, Bag bag);
void YRM_SaveResults(AttributeStore& store, Bag bag, const HolesInfo& holes);

}  // namespace CHoleDet
}  // namespace yelm
