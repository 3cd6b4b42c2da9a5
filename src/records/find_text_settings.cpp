/*
 * Fills a FindTextSettings from the image bag, one stored key to a field. A single reader serves
 * the whole load and is passed on to the function that reads the blank-out zones. No read is
 * checked where it is made: the outcome comes from Finish at the end, as a settings record or a
 * failure.
 */
#include "records/find_text_settings.h"

#include "core/settings_reader.h"

namespace yelm::CFindText {
namespace {

constexpr int kMaxBlankOutZones = 5;
// These are multiplied by lengths on the page.
constexpr Range kFactor{-1000, 1000};

// For zone 3, the names bb and X1 make the key CFindText.BlankOutZone.bbX1.03.Int. The edge names
// are given by position and must stay in the order of PerSide's members, or a left edge would be
// read into another side.
BlankOutZone ReadBlankOutZone(SettingsReader& read, int number) {
  constexpr PerSide<const char*> kEdgeNames{"X1", "X2", "Y1", "Y2"};
  BlankOutZone zone;
  for (const Side side : kSides) {
    const auto key = [&](const char* name) {
      return Format("CFindText.BlankOutZone.%s%s.%02d.Int", name, kEdgeNames[side], number);
    };
    read(key("bb"), zone.edge[side], kNotNegative);
    read(key("Range"), zone.range[side], kNotNegative);
    read(key("Margin"), zone.margin[side], kNotNegative);
  }
  // Both comparisons are strict, so a zone whose left and right are both 100 fails, as does one
  // whose edges are swapped.
  read.Require(zone.edge.left < zone.edge.right && zone.edge.top < zone.edge.bottom);
  return zone;
}

}  // namespace

Result<FindTextSettings> YRM_LoadSettings(const AttributeStore& store) {
  FindTextSettings settings;
  SettingsReader read(store, store.image_bag());
  read("CFindText.Slider_Pos.Int", settings.Slider_Pos);
  // CFindLines tests this key too: with CFindText.Enable on, it can switch on the search for ruled
  // lines.
  read("CFindText.FindMPLines", settings.FindMPLines);
  read("CFindText.FindDarkText", settings.FindDarkText);
  read("CFindText.FindInvertedText", settings.FindInvertedText);
  read("CFindText.Direction.Byte", settings.Direction);
  read("CFindText.UpsideDown.Bool", settings.UpsideDown);
  read("CFindText.BreakOnGaps.Bool", settings.BreakOnGaps);
  read("CFindText.MainToSmallRatio.Int", settings.MainToSmallRatio);
  read("CFindText.TextColorHueAllowedDist.Int", settings.TextColorHueAllowedDist);
  read("CFindText.MinCompDim.Int", settings.MinCompDim);
  read("CFindText.SmallCompThr.Int", settings.SmallCompThr);
  read("CFindText.FringeBrightnessAllowedDiff.Int", settings.FringeBrightnessAllowedDiff);
  read("CFindText.MinGoodCoreCount.Int", settings.MinGoodCoreCount);
  read("CFindText.MinSplitColorDiff.Double", settings.MinSplitColorDiff);
  read("CFindText.MinCompHeight.Int", settings.MinCompHeight);
  read("CFindText.MinHorzPixelsPerComp.Int", settings.MinHorzPixelsPerComp);
  read("CFindText.MinCompsForLine.Int", settings.MinCompsForLine, kBounded);
  // At the limit of 1000, a length of 10000 pixels gives 10 million, well inside a 32-bit int.
  read("CFindText.DistAboveLine.Int", settings.DistAboveLine, kFactor);
  read("CFindText.DistBelowLine.Int", settings.DistBelowLine, kFactor);
  read("CFindText.DistFactor.Int", settings.DistFactor, kFactor);
  read("CFindText.OverlapExtra.Int", settings.OverlapExtra, kBounded);
  read("CFindText.KillSmallToLargeRatio.Double", settings.KillSmallToLargeRatio);
  read("CFindText.MinHeightMult.Double", settings.MinHeightMult);
  read("CFindText.MinWidthMult.Double", settings.MinWidthMult);
  read("CFindText.MinOverlapMult.Double", settings.MinOverlapMult);
  read("CFindText.JoinOverlapRatio.Double", settings.JoinOverlapRatio);
  read("CFindText.HorzAllowedMult.Int", settings.HorzAllowedMult, kFactor);
  read("CFindText.SmallLineHeight.Int", settings.SmallLineHeight);
  read("CFindText.MaxHorzCcDist.Int", settings.MaxHorzCcDist);
  read("CFindText.MaxVertCcDist.Int", settings.MaxVertCcDist);
  read("CFindText.UnknownCcAngle.Double", settings.UnknownCcAngle);
  read("CFindText.MaxBlackLineBreak.Int", settings.MaxBlackLineBreak);
  read("CFindText.MinMainWhiteLineBreak.Int", settings.MinMainWhiteLineBreak);
  read("CFindText.MinSecWhiteLineBreak.Int", settings.MinSecWhiteLineBreak);
  read("CFindText.LineBreakMult.Int", settings.LineBreakMult);
  read("CFindText.MinExpandBlackPrec.Int", settings.MinExpandBlackPrec);
  read("CFindText.MinFillHoleCharHeight.Int", settings.MinFillHoleCharHeight);
  read("CFindText.MinFillHoleCharThickness.Int", settings.MinFillHoleCharThickness);
  read("CFindText.MaxHoleColorDiff.Int", settings.MaxHoleColorDiff);
  read("CFindText.MaxHoleGray_Diff.Int", settings.MaxHoleGray_Diff);
  int zone_count = 0;
  // The count is limited because it sets how many keys the loop asks for. Zones are numbered from
  // 0, so a count of 5 reads 00 to 04, with three values for each side of a zone.
  read("CFindText.NumBlankOutZones.Int", zone_count, {0, kMaxBlankOutZones});
  for (int number = 0; number < zone_count; ++number) settings.BlankOutZones.push_back(ReadBlankOutZone(read, number));
  return read.Finish(std::move(settings));
}

}  // namespace yelm::CFindText
