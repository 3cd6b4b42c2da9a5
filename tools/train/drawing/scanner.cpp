/*
 * Simulates a scan by placing a shape on a plane in pixels, blurring it, varying its ink and
 * cutting it to black and white. The threshold is chosen from the blurred ink before the noise is
 * applied, so roughness can thin or break strokes.
 */
#include "drawing/scanner.h"

#include "chance.h"
#include "core/arithmetic.h"

namespace yelm::train {
namespace {

// Rough paper frays the edges, and uneven inking thins or breaks the strokes.
void Roughen(Plane& ink, double amount, double grain, Random& random) {
  const Plane noise = SmoothNoise(ink.size, grain, random);
  // Multiplying leaves blank paper at 0, so noise adds no specks away from the ink.
  for (int i = 0; i < Count(ink.values); ++i) ink.values[i] *= 1 + static_cast<float>(amount) * noise.values[i];
}

}  // namespace

Scanned PrintAndScan(Outline shape, const Printing& printing, Random& random) {
  Scanned scanned;
  // Only the width is stretched. At 1.12 the factor lies between about 0.84 and 1.19.
  scanned.em = {printing.em_pixels * std::pow(printing.max_stretch, Around(random, 1.5)), printing.em_pixels};
  const Point tilt = Rotated({1, 0}, Around(random, printing.max_tilt_degrees) / kDegreesPerRadian);
  shape.Transform([&](Point p) {
    return Point{(p.x * tilt.x - p.y * tilt.y) * scanned.em.x, (p.x * tilt.y + p.y * tilt.x) * scanned.em.y};
  });
  const Extent extent = shape.Measure();
  const int margin = 4 + static_cast<int>(printing.margin_ems * printing.em_pixels);
  // The random fraction varies how edges fall on the pixel grid.
  scanned.origin = Point{margin + random.Uniform(0, 1), margin + random.Uniform(0, 1)} - extent.low;
  shape.Transform([&](Point p) { return p + scanned.origin; });
  // Leaves more than the margin on the far side too: a length of 30.7 and a margin of 4 give 40
  // pixels, with the ink ending by 35.7.
  const auto padded = [&](double length) { return static_cast<int>(length) + 2 * margin + 2; };
  Plane ink = Rasterize(shape, {padded(extent.width()), padded(extent.height())});

  const double wear = printing.wear * random.Uniform(0, 1);
  Blur(ink, random.Uniform(0.35, 0.8 + wear * std::min(1.0, printing.em_pixels / 50)));
  if (printing.defocus_ems > 0) Blur(ink, printing.defocus_ems * printing.em_pixels);
  // Thresholding follows the local contrast, and tends to fatten strokes by up to a pixel.
  const double darkest = *std::max_element(ink.values.begin(), ink.values.end());
  // Relative to the darkest value, because blur can leave thin strokes well below 1.
  const double level = darkest * random.Uniform(0.25 - 0.05 * wear, 0.5 + 0.12 * wear);
  Roughen(ink, 0.08 + 0.4 * wear * random.Uniform(0, 1), random.Uniform(1, 3), random);
  if (Chance(random, wear)) Roughen(ink, 0.4 * wear, printing.em_pixels * random.Uniform(0.1, 0.4), random);

  // The floor keeps a blank plane white, where the level would otherwise be 0.
  scanned.image = Threshold(ink, std::max(level, 0.05));
  scanned.ink = InkBox(scanned.image, scanned.image.bounds());
  return scanned;
}

// Edges are inclusive. Each row is trimmed from both ends, and a white row leaves an empty span
// that is not joined.
Rect InkBox(ImageView image, const Rect& area) {
  const Rect inside = area.ClippedTo(image.bounds());
  Rect box;
  for (int y = inside.top; y <= inside.bottom; ++y) {
    Span ink = inside.columns();
    while (!ink.empty() && !IsBlack(image.row(y), ink.first)) ++ink.first;
    while (!ink.empty() && !IsBlack(image.row(y), ink.last)) --ink.last;
    const Rect row{ink.first, y, ink.last, y};
    if (!row.empty()) box = box.empty() ? row : box.UnitedWith(row);
  }
  return box;
}

Rect Loosened(const Rect& box, double share, Random& random) {
  const double reach = share * std::max(box.width(), box.height());
  // Between -0.5 and 1 times the reach: with a longer side of 40 and a share of 0.1, from 2 pixels
  // inwards to 4 outwards. The result is not clipped to an image.
  const auto slack = [&] { return RoundToInt(Around(random, 0.75 * reach) + 0.25 * reach); };
  return {box.left - slack(), box.top - slack(), box.right + slack(), box.bottom + slack()};
}

}  // namespace yelm::train
