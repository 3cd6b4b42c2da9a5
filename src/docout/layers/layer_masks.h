// While layers are built, a mask is white on the pixels that it selects.
#pragma once

#include "imaging/bitonal/runs.h"

namespace yelm {

// The part of `area`, which must lie inside the mask.
template <typename Visit>
void ForEachPixelOfShade(ImageView mask, const Rect& area, Shade shade, Visit visit) {
  const int end = area.right + 1;
  for (int y = area.top; y <= area.bottom; ++y) {
    const uint8_t* row = mask.row(y);
    for (int x = FindShadeInRow(row, area.left, end, shade); x < end; x = FindShadeInRow(row, x, end, shade)) {
      for (; x < end && ShadeAt(row, x) == shade; ++x) visit(x, y);
    }
  }
}

bool HasPixelOfShade(ImageView mask, const Rect& area, Shade shade);
inline bool HasWhitePixel(ImageView mask) { return HasPixelOfShade(mask, mask.bounds(), Shade::kLight); }
inline bool HasBlackPixel(ImageView mask) { return HasPixelOfShade(mask, mask.bounds(), Shade::kDark); }

// Blackens what is black in `excluded`, which is of the same size or empty.
void ExcludeFromMask(MutableImageView mask, ImageView excluded);

// The pixels that have all eight neighbours.
inline Rect InteriorOf(ImageView image) { return image.bounds().Grown(-1, -1); }
inline constexpr PixelPoint kEightNeighbours[] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};

}  // namespace yelm
