// Made-up passports and cheques.
#pragma once

#include <string>
#include <vector>

#include "core/containers.h"
#include "support/pages.h"

namespace yelm::test {

inline const std::vector<std::string> kPassportZone = {"P<UTOFOXWORTHY<<JOANNE<BLAKE<<<<<<<<<<<<<<<<",
                                                       "QZ10293845UTO6701092F3106057MV40G<<<<<<<<<08"};
inline const std::vector<std::string> kCardZone = {"I<UTOD204518907<<<<<<<<<<<<<<<", "8305126M2911304UTO<<<<<<<<<<<6",
                                                   "HOLMBERG<<PAVEL<ISAAC<<<<<<<<<"};

// Grey, at 300 dpi, with ten characters to the inch.
inline Image MakeIdentityDocument(const std::vector<std::string>& zone) {
  constexpr int kPitch = 30;
  constexpr int kMargin = 70;
  const int width = Count(zone[0]) * kPitch + 2 * kMargin;
  const int leading = zone.size() == 2 ? 75 : 52;
  Image page({width, width * 2 / 3}, PixelFormat::kGray, {300, 300}, 225);
  FillBox(page, {60, 60, 290, 340}, {120, 120, 120});
  DrawText(page, {350, 110}, "REPUBLIC OF UTOPIA", {.font = kSansBoldFont});
  DrawText(page, {350, 220}, "Date of birth 09 JAN 1967", {.points = 9});
  for (int row = 0; row < Count(zone); ++row) {
    const int baseline = page.height() - kMargin - leading * (Count(zone) - 1 - row);
    for (int i = 0; i < Count(zone[row]); ++i) {
      DrawText(page, {kMargin + i * kPitch, baseline}, zone[row].substr(i, 1), {.font = kOcrBFont, .points = 10});
    }
  }
  return page;
}

}  // namespace yelm::test
