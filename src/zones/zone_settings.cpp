/*
 * Builds the zone settings from numbered attributes and refuses sets that contradict themselves.
 * One SettingsReader is shared by the nested readers, which add a zone's and a line's number to
 * each key, and its Finish turns what was read and required into the result. Order matters
 * throughout: a zone's box gives default widths to its lines, the lines' colours give the zone's
 * default weights, and a line's groups decide how its label flags are read.
 */
#include "zones/zone_settings.h"

#include "core/settings_reader.h"
#include "networks/network_tables.h"
#include "text/recognition/field_template.h"

namespace yelm::CZoneExtract {
namespace {

constexpr int kMaxZoneLines = 10;
constexpr int kMaxLineLabels = 2;
constexpr size_t kMaxTextLength = 255;
constexpr std::string_view kFixedLengthLabels[] = {"DLNumber", "BirthDate", "ExpirationDate"};

// Reads the module's keys that end with the number of a zone, or of a zone and a line.
class NumberedReader {
 public:
  NumberedReader(const AttributeStore& store, Bag bag, SettingsReader& reader)
      : store_(store), bag_(bag), reader_(reader) {}

  // The copy keeps the outer reader's numbers unchanged. Numbered(3).Numbered(1) reads LineGap
  // from CZoneExtract.LineGap.03.01.
  NumberedReader Numbered(int number) const {
    NumberedReader inner = *this;
    inner.numbers_ += Format(".%02d", number);
    return inner;
  }

  void operator()(std::string_view name, int& field, Range range = kBounded) const { reader_(Key(name), field, range); }
  void operator()(std::string_view name, bool& field) const {
    // Passing through an int in 0 to 1 lets flags use the same range check as numbers.
    int value = field ? 1 : 0;
    (*this)(name, value, {0, 1});
    field = value == 1;
  }
  void operator()(const String& stem, Rect& box) const {
    (*this)(stem + "X1", box.left);
    (*this)(stem + "Y1", box.top);
    (*this)(stem + "X2", box.right);
    (*this)(stem + "Y2", box.bottom);
  }

  bool Has(std::string_view name) const { return store_.GetIntAttribute(bag_, Key(name)).has_value(); }
  std::optional<std::string_view> Text(std::string_view name) const {
    const std::optional<std::string_view> text = store_.GetStringAttribute(bag_, Key(name));
    return text ? std::optional(text->substr(0, kMaxTextLength)) : text;
  }
  void Require(bool condition) const { reader_.Require(condition); }

 private:
  String Key(std::string_view name) const { return "CZoneExtract." + String(name) + numbers_; }

  const AttributeStore& store_;
  Bag bag_;
  SettingsReader& reader_;
  String numbers_;
};

// The items are views into the given text. "a,,b" gives an empty middle item, a comma at the end
// gives none after it, and items beyond max_count are dropped without notice.
Vector<std::string_view> SplitAtCommas(std::string_view text, int max_count) {
  Vector<std::string_view> items;
  while (!text.empty() && Count(items) < max_count) {
    items.push_back(text.substr(0, text.find(',')));
    text.remove_prefix(std::min(items.back().size() + 1, text.size()));
  }
  return items;
}

GroupFlags ReadGroupFlags(const NumberedReader& read, std::string_view name, int group_count) {
  const std::string_view text = read.Text(name).value_or("");
  // An absent text has length 0 and so does not fit a positive group count.
  read.Require(Count(text) == group_count);
  GroupFlags flags;
  // "*-*" sets groups 0 and 2. The loop ends at ten groups even for a longer text, since the
  // bitset has no more.
  for (int group = 0; group < std::min(Count(text), kMaxLineGroups); ++group) flags[group] = text[group] == '*';
  return flags;
}

// Widths and gaps alternate.
GroupLayout ReadLayout(const NumberedReader& read, int group_count) {
  GroupLayout layout;
  for (const std::string_view item : SplitAtCommas(read.Text("LineGroupWidths").value_or(""), 2 * kMaxLineGroups - 1)) {
    const int length = LeadingInt(item);
    read.Require(length >= kBounded.lowest && length <= kBounded.highest);
    // Equal counts mean that a width is due: "120,15,80" gives widths 120 and 80 with the gap 15
    // between them. This has to be known before the push changes the counts.
    const bool is_width = layout.LineGroupWidths.size() == layout.LineGroupGaps.size();
    (is_width ? layout.LineGroupWidths : layout.LineGroupGaps).push_back(length);
  }
  // A layout that ends with a gap is refused, as it has as many gaps as widths.
  read.Require(layout.LineNumGroups() == group_count && Count(layout.LineGroupGaps) == group_count - 1);
  return layout;
}

void ReadGroupsAndLabels(const NumberedReader& read, ZoneLineSettings& line) {
  // A line without fixed width has one group, and one label unless it is ignored. Only with a
  // fixed width can the keys ask for two labels, and then there may be no more labels than groups.
  int label_count = line.LineIgnore ? 0 : 1;
  line.layout.LineGroupWidths = {line.LineFixedWidth};
  if (line.LineFixedWidth >= 1) {
    int group_count = 1;
    read("LineNumGroups", group_count);
    read("LineNumLabels", label_count, {0, kMaxLineLabels});
    read.Require(label_count <= group_count);
    line.layout = ReadLayout(read, group_count);
    line.LineGroupMask = ReadGroupFlags(read, "LineGroupMask", group_count);
  }
  for (const std::string_view label : SplitAtCommas(read.Text("LineLabels").value_or(""), label_count)) {
    line.LineLabels.emplace_back(label.substr(0, kMaxZoneLabelLength));
  }
  // Surplus labels were already cut off by the split, so this finds only too few.
  read.Require(Count(line.LineLabels) == label_count);
}

void ReadLabelOptions(const NumberedReader& read, ZoneLineSettings& line) {
  read("PerformRecognition", line.LineLabelRecognize);
  if (const std::optional<std::string_view> name = read.Text("LineLabelsFontNetworkName")) {
    const std::optional<int> index = FindNetworkIndex(*name);
    read.Require(index.has_value());
    // An unknown name fails the requirement above; the generic index only lets reading go on.
    line.LineLabelNetwork = index.value_or(kGenericNetworkIndex);
  }
  line.LineLabelTemplate = read.Text("LineLabelsTemplate").value_or("");
  read.Require(ValidateFieldTemplate(line.LineLabelTemplate).ok());
  const int group_count = line.layout.LineNumGroups();
  // With a single group the flags keep their default, which marks the first group.
  if (group_count > 1) line.LineLabelFlags = ReadGroupFlags(read, "LineLabelsFlags", group_count);
}

GrayWeights ReadWeights(const NumberedReader& read, const String& stem, GrayWeights weights) {
  read(stem + "RedToGray", weights.red, kNotNegative);
  read(stem + "GreenToGray", weights.green, kNotNegative);
  read(stem + "BlueToGray", weights.blue, kNotNegative);
  // Single channels may have weight 0, but not all three.
  read.Require(weights.total() > 0);
  return weights;
}

// An ink is darkest without its own channel.
GrayWeights DefaultLineWeights(int color) {
  if (color == kBlueInk) return {.green = 1, .red = 1};
  if (color == kGreenInk) return {.blue = 1, .red = 1};
  return color == kRedInk ? GrayWeights{.blue = 1, .green = 7} : kLuminanceWeights;
}

GrayWeights DefaultZoneWeights(ZoneColorFlags inks) {
  GrayWeights weights = kLuminanceWeights;
  if (inks[kBlueInk]) weights.blue = 0;
  if (inks[kGreenInk]) weights.green = 0;
  if (inks[kRedInk]) weights.red = 0;
  // Blue and red ink together leave only green. All three inks would leave nothing, so the
  // luminance weights return.
  return weights.total() > 0 ? weights : kLuminanceWeights;
}

ZoneLineSettings ReadLine(const NumberedReader& read, const ZoneSettings& zone, bool recognize) {
  // The zone's box has to be read by now, as its width is the line's default.
  ZoneLineSettings line{.LineWidth = zone.bb.right - zone.bb.left, .LineLabelRecognize = recognize};
  read("LineOffsetX", line.LineOffsetX);
  read("LineOffsetY", line.LineOffsetY);
  read("LineHeight", line.LineHeight);
  read("LineMidY", line.LineMidY);
  read("LineMedian", line.LineMedian);
  read("LineWidth", line.LineWidth);
  read("LineMarginTop", line.LineMarginTop);
  read("LineMarginBot", line.LineMarginBot);
  // Set after LineHeight is read, so that the default follows the height in the settings and not
  // 0.
  line.LineGap = line.LineHeight;
  read("LineGap", line.LineGap);
  read("LineIgnore", line.LineIgnore);
  read("LineFixedWidth", line.LineFixedWidth);
  ReadGroupsAndLabels(read, line);
  if (!line.LineLabels.empty()) ReadLabelOptions(read, line);

  if (zone.Color == kInkPerLine) {
    // The highest code is 6, as ReadZone uses the colour as a bit number in a set of seven.
    read("LineColor", line.LineColor, {0, kInkPerLine - 1});
    line.weights = ReadWeights(read, "LineWei", DefaultLineWeights(line.LineColor));
  } else {
    line.LineColor = zone.Color;
  }
  return line;
}

void ReadStatistic(const NumberedReader& read, const String& kind, Rect& box, InkStatistic& ink) {
  read(kind + "_bb", box);
  read(kind + "_R", ink.R);
  read(kind + "_G", ink.G);
  read(kind + "_B", ink.B);
  read(kind + "_Delta_RG", ink.Delta.RG);
  read(kind + "_Delta_RB", ink.Delta.RB);
  read(kind + "_Delta_GB", ink.Delta.GB);
}

// Settings in the field also use the misspelt keys.
void ReadAlignment(const NumberedReader& read, ZoneSettings& zone) {
  zone.LineAlignedLeft = true;
  zone.LineAlignedRight = std::ranges::any_of(
      kFixedLengthLabels, [&](std::string_view label) { return CompareTextNoCase(label, zone.label()) == 0; });
  // The correct spelling wins when both keys are present.
  read(read.Has("LineAlignedLeft") ? "LineAlignedLeft" : "LineAllignedLeft", zone.LineAlignedLeft);
  read(read.Has("LineAlignedRight") ? "LineAlignedRight" : "LineAllignedRight", zone.LineAlignedRight);
  read("LineWanders_X", zone.LineWanders_X);
  read("LineWanders_Y", zone.LineWanders_Y);
}

ZoneSettings ReadZone(const NumberedReader& read, const ZoneExtractSettings& settings) {
  ZoneSettings zone;
  read("Intermittent", zone.Intermittent);
  read("KeepEndComma", zone.KeepEndComma);
  read("bb", zone.bb);
  // The statistics are read only for a field type above 0; otherwise they stay 0.
  if (settings.UseFieldType > 0) {
    ReadStatistic(read, "Max", zone.Max_bb, zone.Max);
    ReadStatistic(read, "Min", zone.Min_bb, zone.Min);
    ReadStatistic(read, "Median", zone.Median_bb, zone.Median);
    read("Binarization_Method", zone.Binarization_Method);
    read("Penalty_Coe", zone.Penalty_Coe);
  }
  read("MaxShiftX", zone.MaxShiftX);
  read("MaxShiftY", zone.MaxShiftY);
  // The default end is the zone's own width, so bb has to be read first.
  zone.ProjX2 = zone.bb.right - zone.bb.left;
  read("ProjX1", zone.ProjX1);
  read("ProjX2", zone.ProjX2);
  read("Invert", zone.Invert);
  read("ShrinkZone", zone.ShrinkZone);
  read("Color", zone.Color, {0, kInkPerLine});

  int line_count = 1;
  read("NumLines", line_count, {1, kMaxZoneLines});
  for (int line = 0; line < line_count; ++line) {
    zone.lines.push_back(ReadLine(read.Numbered(line), zone, settings.PerformRecognition));
    // The set collects the inks of all lines, and the default weights below are chosen from it.
    zone.ColorFlags.set(zone.lines.back().LineColor);
  }
  // Alignment is read for a lone line with a lone label; other zones keep both flags false.
  if (line_count == 1 && zone.lines[0].LineLabels.size() == 1) ReadAlignment(read.Numbered(0), zone);
  zone.weights = ReadWeights(read, "Wei", DefaultZoneWeights(zone.ColorFlags));
  return zone;
}

FoundField ReadFoundField(const NumberedReader& read) {
  FoundField field{String(read.Text("Field.Label").value_or("").substr(0, kMaxZoneLabelLength))};
  read("Field.bb", field.box);
  return field;
}

}  // namespace

Result<ZoneExtractSettings> YRM_LoadSettings(const AttributeStore& store, Bag bag) {
  ZoneExtractSettings settings;
  SettingsReader plain{store, bag};
  plain("CZoneExtract.AspectRatio.Double", settings.AspectRatio);
  plain("CZoneExtract.UseExactBB.Int", settings.UseExactBB);
  plain("CZoneExtract.UseFieldType.Int", settings.UseFieldType);
  plain.NonZero("CZoneExtract.ReportEmptyFields", settings.ReportEmptyFields);
  plain("CZoneExtract.Bitdepth.Int", settings.Bitdepth);
  plain.Require(settings.Bitdepth == 1 || settings.Bitdepth == 8 || settings.Bitdepth == 24);

  const NumberedReader read{store, bag, plain};
  read("PerformRecognition", settings.PerformRecognition);
  // Zero is refused below, so a count has to come from the settings.
  int zone_count = 0;
  read("NumZones", zone_count, {1, kMaxZones});
  read.Require(zone_count > 0);
  for (int zone = 0; zone < zone_count; ++zone) settings.zones.push_back(ReadZone(read.Numbered(zone), settings));

  int field_count = 0;
  // A negative count is within the range and simply yields no fields.
  read("NumFoundFields", field_count, {INT_MIN, kMaxZones});
  for (int field = 0; field < field_count; ++field)
    settings.found_fields.push_back(ReadFoundField(read.Numbered(field)));
  return plain.Finish(std::move(settings));
}

}  // namespace yelm::CZoneExtract
