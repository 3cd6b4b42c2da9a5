// What the engines share whose zones are given as fractions of the page.
#pragma once

#include "zones/zone_ink.h"

namespace yelm {

// The colours around the zones are stretched however faint they are.
inline constexpr double kAnyGain = 999999.9;

// In pixels of one page.
struct LearnedZone {
  Rect outer;                 // the text lay within it on every sample
  Rect expected{0, 0, 0, 0};  // these three stay 0 when the outer box is empty
  int expected_width = 0;
  int expected_height = 0;
};

LearnedZone ScaleLearnedZone(const ZoneSettings& zone, Size page);

// Whether a page's width by height is nearer to the expected one than half of that one's distance from a square.
bool HasAspectRatio(Size page, double expected);
// kBadSize for a page of another shape, and kInvalidParameter for one without colour.
Status CheckCardPage(ImageView page, const ZoneExtractSettings& settings);

inline FieldInk InkOf(const ZoneSettings& zone) { return {zone.Median.Delta, zone.Invert, zone.Penalty_Coe}; }

// A line with all that the recogniser is told about a field, for a zone image of this height.
TextLineRecord MakeFieldLine(std::string_view field_template, int network, int zone_height, int text_height);
TextLineRecord MakeFieldLine(const ZoneSettings& zone, int zone_height, int text_height);

}  // namespace yelm
