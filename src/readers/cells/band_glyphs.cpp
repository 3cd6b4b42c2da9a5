/*
 * Picks the components of a band that have the size of one character, orders them by their right
 * edges, and fits one robust line through their tops and another through their bottoms. Both lines
 * must be found and be nearly level, or the result is kDegenerate. Recognition is consulted just
 * for widths that could be one character or two.
 */
#include "readers/cells/band_glyphs.h"

#include <cmath>

#include "imaging/bitonal/components.h"

namespace yelm {
namespace {

// A line may rise or fall by one pixel in five.
constexpr double kMaxSlope = 0.2;

Result<bool> IsWholeCharacter(const UprightBand& band, const Rect& box, int slot) {
  // For a character height of 36, boxes must be 29 to 43 high. Widths of 13 to 31 then pass, 35
  // and more fail, and 32 to 34 need a clear reading.
  const double height = band.character_height;
  if (box.height() <= 0.8 * height || box.height() >= 1.2 * height || box.width() <= height / 3) return false;
  if (box.width() < 8 * height / 9) return true;
  // As wide as this, it may be two that touch.
  if (box.width() >= height - 1) return false;
  YELM_ASSIGN(const CharacterReading reading, RecognizeCharacter(slot, band.image, box));
  return reading.margin() > kSureMargin;
}

Result<RobustLine> FitLevelLine(const Vector<Rect>& boxes, int Rect::*edge, int min_count, double tolerance) {
  Vector<PixelPoint> points;
  for (const Rect& box : boxes) points.push_back({box.right, box.*edge});
  const RobustLine line = FitRobustLine(points, min_count, tolerance);
  if (!line.found || std::abs(line.slope) > kMaxSlope) return kDegenerate;
  return line;
}

}  // namespace

Result<BandGlyphs> FindBandGlyphs(const UprightBand& band, int slot, int min_count) {
  YELM_ASSIGN(const ComponentSet components, FindComponents(band.image));
  Vector<int> right_edges;
  for (const Component& component : components) {
    YELM_ASSIGN(const bool whole, IsWholeCharacter(band, component.box, slot));
    if (whole) right_edges.push_back(component.box.right);
  }
  std::ranges::sort(right_edges);

  BandGlyphs glyphs;
  Vector<int> heights;
  for (const int right : right_edges) {
    const Rect& box = std::ranges::find(components, right, [](const Component& c) { return c.box.right; })->box;
    glyphs.boxes.push_back(box);
    heights.push_back(box.height());
  }
  YELM_ASSIGN(glyphs.top, FitLevelLine(glyphs.boxes, &Rect::top, min_count, band.tolerance));
  YELM_ASSIGN(glyphs.bottom, FitLevelLine(glyphs.boxes, &Rect::bottom, min_count, band.tolerance));
  // Taken after the line fits, which turn away a band with too few boxes.
  glyphs.median_height = LowerMedianOf(std::move(heights));
  return glyphs;
}

}  // namespace yelm
