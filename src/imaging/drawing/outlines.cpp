/*
 * Draws page outlines as four side curves with square dots on the corners. Straight outlines are
 * first converted to the same side type as curved ones, so both go through DrawSides. DrawTetragon
 * picks the pens and the order, and DrawOutline chooses between straight and curved drawing.
 */
#include "imaging/drawing/outlines.h"

#include "core/arithmetic.h"
#include "imaging/geometry/tetragon.h"

namespace yelm {
namespace {

constexpr Bgr kBlueInk{255, 0, 0};
constexpr Bgr kGreenInk{0, 255, 0};
constexpr Bgr kRedInk{0, 0, 255};
constexpr Bgr kCyanInk{255, 255, 0};
constexpr Bgr kMagentaInk{255, 0, 255};

struct OutlinePens {
  Stroke sides;
  Stroke corners;
};
constexpr OutlinePens kPreviewPens{{3, kGreenInk}, {5, kMagentaInk}};
constexpr OutlinePens kFittedPens{{1, kCyanInk}, {3, kMagentaInk}};
constexpr OutlinePens kFinalPens{{1, kBlueInk}, {3, kMagentaInk}};

void DrawSides(MutableImageView image, const TetragonSides& sides, const Tetragon& corners, bool dotted_beyond,
               Stroke stroke) {
  for (const Side side : kSides) {
    const auto [from, to] = SideOf(corners, side);
    // Upright sides are traced row by row and the others column by column, because an upright line
    // has no single y for each x. The corners set where the solid part begins and ends.
    if (IsVertical(side)) {
      DrawParabolaAlongY(image, sides[side], {from.y, to.y, dotted_beyond}, stroke);
    } else {
      DrawParabolaAlongX(image, sides[side], {from.x, to.x, dotted_beyond}, stroke);
    }
  }
}

PixelPoint Truncated(Point point) { return {TruncToInt(point.x), TruncToInt(point.y)}; }

void DrawOutline(MutableImageView image, const Tetragon& corners, const TetragonSides* curved_sides, SideLine line,
                 const OutlinePens& pens) {
  if (curved_sides != nullptr) {
    DrawCurvedTetragonSides(image, *curved_sides, line, corners, pens.sides);
    // Dots come after the sides so that they stay on top. This call rounds a corner at 10.6 to 11
    // and widens the dot, while the straight branch truncates it to 10 and uses the pen as given.
    DrawTetragonCorners(image, corners, pens.corners);
  } else {
    DrawTetragonSides(image, corners, pens.sides);
    for (const Corner corner : kCorners) DrawSquareDot(image, Truncated(corners.*corner), pens.corners);
  }
}

}  // namespace

void DrawTetragonSides(MutableImageView image, const Tetragon& outline, Stroke stroke) {
  DrawSides(image, ComputeSidesFromCorners(outline), outline, false, stroke);
}

void DrawTetragonCorners(MutableImageView image, const Tetragon& outline, Stroke stroke) {
  for (const Corner corner : kCorners) {
    DrawSquareDot(image, Truncated(outline.*corner + Point{0.5, 0.5}), {stroke.half_width + 1, stroke.color});
  }
}

void DrawCurvedTetragonSides(MutableImageView image, const TetragonSides& sides, SideLine line, const Tetragon& corners,
                             Stroke stroke) {
  // The crop lines replace the sides in a copy, so the caller's fitted sides stay unchanged.
  TetragonSides drawn = sides;
  if (line == SideLine::kCrop) {
    for (const Side side : kSides) drawn[side] = sides[side].CropLine();
  }
  DrawSides(image, drawn, corners, line == SideLine::kFitted, stroke);
}

void DrawTetragonWithCorners(MutableImageView image, const Tetragon& outline, int half_thickness, int dot_half_size) {
  // Colours are matched to kCorners by index, so both lists must keep the same order and length.
  constexpr Bgr kCornerColors[] = {kRedInk, kBlueInk, kMagentaInk, kCyanInk};
  DrawTetragonSides(image, outline, {half_thickness, kGreenInk});
  for (size_t i = 0; i < kCorners.size(); ++i) {
    DrawSquareDot(image, Truncated(outline.*kCorners[i]), {dot_half_size, kCornerColors[i]});
  }
}

void DrawTetragon(MutableImageView image, OutlineStyle style, const OutlineOverlay& overlay) {
  const bool preview = style == OutlineStyle::kPreview;
  // The fitted outline goes first, so the final one covers it where they coincide.
  if (!preview) DrawOutline(image, overlay.fitted_corners, overlay.curved_sides, SideLine::kFitted, kFittedPens);
  DrawOutline(image, overlay.final_corners, overlay.curved_sides, SideLine::kCrop, preview ? kPreviewPens : kFinalPens);
}

}  // namespace yelm
