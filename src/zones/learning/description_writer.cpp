/*
 * Writes the operation text that sets up zone extraction from a learned description, and a fixed
 * one for finding text. Both begin with the same tokens and go on with one line for each setting.
 * Labels end up inside this text, where a token in them would count as an operation, so
 * CheckZonesAreWritable should pass a description before WriteZoneDescription, which checks
 * nothing itself.
 */
#include "zones/learning/description_writer.h"

#include "zones/braq/xml_text.h"

namespace yelm {
namespace {

constexpr const char* kWholeImageTokens = "_DeviceType_0\n_DoNoPageDetection_\n";

String SettingLine(const String& key, std::string_view value, std::optional<int> default_value = {}) {
  // The default is only a remark in the line and has no effect on the value. Without one the
  // remark is left out.
  const String comment = default_value ? Format("Comment=\"DEFAULT   %d\" ", *default_value) : String();
  // Only the value is escaped, so keys must be free of quotes and markup characters.
  return Format("_LoadSetting_<Property Name=\"%s\" Value=\"%s\" %s/>\n", key.c_str(),
                EscapeXmlText(value, "\"&<>").c_str(), comment.c_str());
}

// Tokens count wherever they stand, even between quotes.
bool HoldsToken(std::string_view label, TokenNameTest spells_token_name) {
  for (size_t open = label.find('_'), close = 0; open != label.npos; open = close) {
    // The closing underscore also opens the next candidate: in A_B_C_D both B and C are tested. A
    // last underscore without a partner ends the search.
    close = label.find('_', open + 1);
    if (close != label.npos && spells_token_name(label.substr(open + 1, close - open - 1))) return true;
  }
  return false;
}

String ZoneLines(const ZoneStatistics& zone, int index) {
  String lines;
  const auto write = [&](const String& name, const char* ending, std::string_view value) {
    // The zone's index has at least two digits, so zone 3 gets CZoneExtract.Invert.03.Int, and a
    // line setting CZoneExtract.LineHeight.03.00.Int.
    lines += SettingLine(Format("CZoneExtract.%s.%02d%s", name.c_str(), index, ending), value);
  };
  const auto of_zone = [&](const String& name, int value) { write(name, ".Int", Format("%d", value)); };
  const auto of_line = [&](const String& name, int value) { write(name, ".00.Int", Format("%d", value)); };
  const auto box = [&](const String& name, const Rect& edges) {
    of_zone(name + "X1", edges.left);
    of_zone(name + "Y1", edges.top);
    of_zone(name + "X2", edges.right);
    of_zone(name + "Y2", edges.bottom);
  };
  write("LineLabels", ".00.String", zone.label);
  write("LineLabelsTemplate", ".00.String", zone.field_template);
  box("Max_bb", zone.outer_box);
  box("Median_bb", zone.median_box);
  // Flags pass through an int and are written as 0 or 1.
  of_zone("Intermittent", zone.intermittent);
  of_zone("KeepEndComma", zone.keep_end_comma);
  of_zone("Invert", zone.invert);
  of_line("LineHeight", zone.median_height);
  of_line("LineWidth", zone.largest_width);
  of_line("LineMedianX1", zone.median_edges.left);
  of_line("LineMedianX2", zone.median_edges.right);
  of_line("LineMedianY1", zone.median_edges.top);
  of_line("LineMedianY2", zone.median_edges.bottom);
  of_line("LineAlignedLeft", zone.aligned_left);
  of_line("LineAlignedRight", zone.aligned_right);
  of_zone("Penalty_Coe", zone.penalty);
  of_zone("Median_Delta_RG", zone.ink.RG);
  of_zone("Median_Delta_RB", zone.ink.RB);
  of_zone("Median_Delta_GB", zone.ink.GB);
  of_zone("Binarization_Method", zone.binarization_method);
  return lines;
}

}  // namespace

Status CheckZonesAreWritable(const ZoneDescription& description, TokenNameTest spells_token_name) {
  if (description.zones.empty() || Count(description.zones) > kMaxZones) return kInvalidParameter;
  // Where char is signed, bytes from 128 up are negative and would count as control characters
  // without the cast, which would forbid accented letters.
  const auto is_forbidden = [](char c) { return c == ',' || static_cast<uint8_t>(c) < ' '; };
  for (const ZoneStatistics& zone : description.zones) {
    // A label that is too long, has a comma or control character, or spells a token gives
    // kBadText, while a wrong number of zones gives kInvalidParameter.
    if (Count(zone.label) > kMaxZoneLabelLength || std::ranges::any_of(zone.label, is_forbidden) ||
        HoldsToken(zone.label, spells_token_name)) {
      return kBadText;
    }
  }
  return kOk;
}

String FindTextOperations() {
  // One operand has to be a String, as two character pointers cannot be added.
  return String(kWholeImageTokens) + "_DoEnhancedBinarization_\n_DoDespeck_10\n_DoFindTextMP_\n" +
         SettingLine("CFindText.Direction.Byte", "1", 3) + SettingLine("CFindText.UpsideDown.Bool", "0", 1) +
         SettingLine("CFindText.BreakOnGaps.Bool", "1", 0) + SettingLine("CFindText.FindInvertedText", "1", 0);
}

String WriteZoneDescription(const ZoneDescription& description) {
  String operations = kWholeImageTokens + SettingLine("CZoneExtract.Enable", "1", 0) +
                      SettingLine("CZoneExtract.UseFieldType", "1", 0) +
                      SettingLine("CZoneExtract.NumZones", Format("%d", Count(description.zones))) +
                      SettingLine("CZoneExtract.AspectRatio.Double", Format("%f", description.aspect_ratio));
  for (int index = 0; index < Count(description.zones); ++index)
    operations += ZoneLines(description.zones[index], index);
  return operations;
}

}  // namespace yelm
