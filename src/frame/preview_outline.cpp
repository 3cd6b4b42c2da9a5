#include "frame/preview_outline.h"

#include <algorithm>
#include <cmath>

#include "core/arithmetic.h"
#include "imaging/drawing/outlines.h"
#include "imaging/drawing/pasting.h"
#include "imaging/geometry/tetragon.h"

namespace yelm {
namespace {

// Rounds up, but forgives the last digits of a computed whole number.
int PixelsToCover(double length) { return TruncToInt(length + 0.9999999); }

// A canvas can only be as wide as an image may be, so an outline that reaches further, or is not a number, is
// refused before anything is sized from it.
bool IsDrawable(const Tetragon& outline) {
  constexpr double kFarthest = 2.0 * kMaxImageSide;
  return std::ranges::all_of(kCorners, [&](const Corner corner) {
    const Point point = outline.*corner;
    return std::abs(point.x) <= kFarthest && std::abs(point.y) <= kFarthest;
  });
}

// The image's own pixels and every pixel that the outline touches.
Rect CanvasFor(const Tetragon& outline, Size image) {
  return {-PixelsToCover(-std::min({0.0, outline.top_left.x, outline.bottom_left.x})),
          -PixelsToCover(-std::min({0.0, outline.top_left.y, outline.top_right.y})),
          PixelsToCover(std::max({image.width - 1.0, outline.top_right.x, outline.bottom_right.x})),
          PixelsToCover(std::max({image.height - 1.0, outline.bottom_left.y, outline.bottom_right.y}))};
}

}  // namespace

Result<Image> DrawPreviewOutline(const PageDetectResults& results, MutableImageView image) {
  const bool curved = results.rect_dev_detected;
  TetragonSides sides = results.sides;
  OutlineOverlay overlay{.final_corners = curved ? results.crop : results.page,
                         .curved_sides = curved ? &sides : nullptr};
  if (!IsDrawable(overlay.final_corners)) return kDegenerate;
  const Rect area = CanvasFor(overlay.final_corners, image.size());
  if (area == image.bounds()) {
    DrawTetragon(image, OutlineStyle::kPreview, overlay);
    return Image();
  }

  if (area.width() > kMaxImageSide || area.height() > kMaxImageSide) return kDegenerate;
  Image canvas(area.size(), image.format(), image.resolution(), kBlack);
  YELM_TRY(PasteImage(image, canvas, -area.left, -area.top));
  OffsetTetragon(overlay.final_corners, -area.left, -area.top);
  ShiftTetragonSides(sides, -area.left, -area.top);
  DrawTetragon(canvas, OutlineStyle::kPreview, overlay);
  return canvas;
}

}  // namespace yelm
