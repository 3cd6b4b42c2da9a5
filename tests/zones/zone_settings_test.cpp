#include "zones/zone_settings.h"

#include <gtest/gtest.h>

#include "frame/operations/setting_lines.h"
#include "support/environment.h"

namespace yelm {
namespace {

using Settings = std::vector<std::pair<std::string, std::string>>;

Result<ZoneExtractSettings> Load(Settings settings) {
  settings.insert(settings.begin(), {{"NumZones", "1"}, {"LineLabels.00.00.String", "birthdate"}});
  AttributeStore store;
  for (const auto& [key, value] : settings) {
    StoreSettingByKeySuffix(store, Bag::kCommon, {"CZoneExtract." + String(key), String(value)});
  }
  return CZoneExtract::YRM_LoadSettings(store, Bag::kFrontImage);
}

Settings TwoGroups(const std::string& widths, const std::string& labels = "1") {
  return {{"LineFixedWidth.00.00", "210"},      {"LineNumGroups.00.00", "2"},
          {"LineNumLabels.00.00", labels},      {"LineGroupWidths.00.00.String", widths},
          {"LineGroupMask.00.00.String", "*x"}, {"LineLabelsFlags.00.00.String", "**"}};
}

TEST(ZoneSettings, RefusesBadValues) {
  const Settings cases[] = {{{"NumZones", "0"}},
                            {{"NumZones", "2"}},
                            {{"NumLines.00", "11"}},
                            {{"Bitdepth", "4"}},
                            {{"NumFoundFields", "21"}},
                            {{"LineLabelsFontNetworkName.00.00.String", "helveticabold[a9]"}},
                            {{"LineLabelsTemplate.00.00.String", "[0-9]"}},
                            {{"Color.00", "3"}, {"WeiGreenToGray.00", "0"}, {"WeiBlueToGray.00", "0"}},
                            TwoGroups("120,10"),
                            TwoGroups("120,10,80", "2"),
                            TwoGroups("120,10,80", "-1")};
  for (const Settings& settings : cases) EXPECT_EQ(Load(settings).status(), kInvalidSetting) << settings[0].first;
}

TEST(ZoneSettings, DerivesDefaults) {
  const ZoneLineSettings line = Load(TwoGroups("120,10,80"))->zones.at(0).lines.at(0);
  EXPECT_EQ(line.layout.LineGroupWidths, (Vector<int>{120, 80}));
  EXPECT_EQ(line.LineGroupMask, GroupFlags(1));

  EXPECT_TRUE(Load({{"NumFoundFields", "-1"}})->zones.at(0).LineAlignedRight);
  EXPECT_FALSE(Load({{"LineAllignedRight.00.00.Bool", "0"}})->zones.at(0).LineAlignedRight);
  const auto two_inks = Load({{"Color.00", "7"},
                              {"NumLines.00", "2"},
                              {"LineIgnore.00.01", "1"},
                              {"LineColor.00.00", "1"},
                              {"LineColor.00.01", "3"}});
  EXPECT_EQ(two_inks->zones.at(0).weights, (GrayWeights{.green = 7}));
}

}  // namespace
}  // namespace yelm
