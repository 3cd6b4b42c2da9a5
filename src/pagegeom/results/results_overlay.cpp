/*
 * Draws each kind of result in its own stroke onto a colour version of the image, so that kinds
 * can be told apart. The page comes first and the holes last, so later outlines cover earlier ones
 * where they cross.
 */
#include "pagegeom/results/results_overlay.h"

#include "imaging/color/conversions.h"
#include "imaging/drawing/outlines.h"

namespace yelm {

Image DrawAllResults(ImageView image, const GeometricResults& results) {
  constexpr Stroke kPage{2, {0, 255, 0}};
  constexpr Stroke kBarcode{1, {0, 0, 255}};
  constexpr Stroke kText{1, {255, 0, 0}};
  constexpr Stroke kRule{1, {255, 255, 0}};
  constexpr Stroke kPicture{1, {0, 160, 255}};
  constexpr Stroke kHole{1, {255, 0, 255}};

  // All drawing goes to this new image, which also lets a grey input show coloured strokes.
  Image overlay = ConvertImageToColor(image);
  DrawTetragonSides(overlay, results.page.page, kPage);
  for (const BarcodeRecord& barcode : results.barcodes) DrawTetragonSides(overlay, barcode.corners, kBarcode);
  for (const TextLineRecord& line : results.text_lines.Lines) DrawTetragonSides(overlay, line.Corners, kText);
  for (const GraphicLine& line : results.graphic_lines.lines) DrawTetragonSides(overlay, line.corners, kRule);
  for (const ColorObject& object : results.color_objects.items) DrawRectOutline(overlay, object.box, kPicture);
  for (const HoleEntry& hole : results.holes.entries) {
    DrawRectOutline(overlay, hole.box, kHole);
    DrawSquareDot(overlay, hole.center, kHole);
    // One circle for each half size; the two coincide when the hole is as wide as it is high.
    for (const int radius : {hole.half_width, hole.half_height})
      DrawCircle(overlay, hole.center, 2 * radius, kHole.color);
  }
  return overlay;
}

}  // namespace yelm
