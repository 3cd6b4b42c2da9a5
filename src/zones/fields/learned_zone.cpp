/*
 * Turns a learned zone into pixels of one page, tests whether a page has the card's shape and
 * colour, and fills the line record that guides the recogniser. A zone's geometry and its line
 * record both come from the first of its line settings.
 */
#include "zones/fields/learned_zone.h"

#include <cmath>

#include "core/arithmetic.h"

namespace yelm {
namespace {

Rect InPixels(const Rect& fractions, Size page) {
  const Rect box{MulDiv(fractions.left, page.width, kPageFraction), MulDiv(fractions.top, page.height, kPageFraction),
                 MulDiv(fractions.right, page.width, kPageFraction),
                 MulDiv(fractions.bottom, page.height, kPageFraction)};
  // Rounding or a learned box at the very edge must not lead outside this page's pixels.
  return box.ClippedTo(BoundsOf(page));
}

}  // namespace

LearnedZone ScaleLearnedZone(const ZoneSettings& zone, Size page) {
  const Rect outer = InPixels(zone.Max_bb, page);
  if (outer.left >= outer.right || outer.top >= outer.bottom) return {outer};
  const ZoneLineSettings& line = zone.lines[0];
  return {outer, InPixels(line.LineMedian, page), MulDiv(line.LineWidth, page.width, kPageFraction),
          MulDiv(line.LineHeight, page.height, kPageFraction)};
}

bool HasAspectRatio(Size page, double expected) {
  // With 1.6 expected the tolerance is 0.3, so ratios from 1.3 to 1.9 pass, while the same card
  // upright, at 0.625, fails.
  return std::abs(static_cast<double>(page.width) / page.height - expected) <= std::abs(expected - 1) * 0.5;
}

Status CheckCardPage(ImageView page, const ZoneExtractSettings& settings) {
  if (!HasAspectRatio(page.size(), settings.AspectRatio)) return kBadSize;
  return page.is_color() ? kOk : kInvalidParameter;
}

TextLineRecord MakeFieldLine(std::string_view field_template, int network, int zone_height, int text_height) {
  // The stroke is taken as a fifth of the zone's height, rounded down: 9 for 48 rows.
  return {.StrokeWidth = zone_height / 5,
          .NominalCharHeight = text_height,
          .Orientation = TextOrientation::kHorizontal,
          .Type = TextLineType::kMachinePrint,
          .FieldTemplate = String(field_template),
          .NetworkIndex = network};
}

TextLineRecord MakeFieldLine(const ZoneSettings& zone, int zone_height, int text_height) {
  const ZoneLineSettings& first = zone.lines[0];
  TextLineRecord line = MakeFieldLine(first.LineLabelTemplate, first.LineLabelNetwork, zone_height, text_height);
  line.Label = zone.label();
  return line;
}

}  // namespace yelm
