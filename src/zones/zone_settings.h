// Where the fields of a kind of card lie and how they are read.
//
// The field-box and card-number engines take lengths in 10000ths of the page's width or height; the line-search and
// exact-box engines take them in pixels at 500 dpi.
#pragma once

#include <bitset>

#include "core/attribute_store.h"
#include "imaging/color/conversions.h"
#include "records/text_lines.h"

namespace yelm {

inline constexpr int kMaxZones = 20;
inline constexpr int kMaxZoneLabelLength = 31;
inline constexpr int kMaxLineGroups = 10;
inline constexpr int kPageFraction = 10000;
inline constexpr int kZoneDpi = 500;

// Codes 4 to 6 are allowed too, but match no pixel.
enum ZoneColor { kNeutralInk, kBlueInk, kGreenInk, kRedInk, kInkPerLine = 7, kNoInkFound };
using ZoneColorFlags = std::bitset<kInkPerLine>;

// Between the channels of an ink.
struct ColorDifferences {
  int RG = 0;
  int RB = 0;
  int GB = 0;
};

struct InkStatistic {
  int R = 0;
  int G = 0;
  int B = 0;
  ColorDifferences Delta;
};

// How a line splits into groups of characters. These lengths are pixels of the page, whatever its resolution.
struct GroupLayout {
  Vector<int> LineGroupWidths;
  Vector<int> LineGroupGaps;  // one fewer

  int LineNumGroups() const { return Count(LineGroupWidths); }
};

// One flag for each group of a line.
using GroupFlags = std::bitset<kMaxLineGroups>;

struct ZoneLineSettings {
  int LineOffsetX = 0;
  int LineOffsetY = 0;
  int LineHeight = 0;
  int LineWidth = 0;
  int LineMidY = 0;
  Rect LineMedian{0, 0, 0, 0};
  int LineMarginTop = 5;
  int LineMarginBot = 5;
  int LineGap = 0;         // runs of ink closer than this are one group
  int LineFixedWidth = 0;  // above 0, the groups are found by the layout instead
  bool LineIgnore = false;
  GroupLayout layout;
  GroupFlags LineGroupMask = 1;  // the groups that hold text

  // At most two, which share all that follows.
  Vector<String> LineLabels;
  GroupFlags LineLabelFlags = 1;
  bool LineLabelRecognize = false;
  int LineLabelNetwork = kGenericNetworkIndex;
  String LineLabelTemplate;

  int LineColor = kNeutralInk;
  GrayWeights weights;  // only for a zone with kInkPerLine
};

struct ZoneSettings {
  bool ShrinkZone = true;
  bool Invert = false;        // light print on dark ground
  bool Intermittent = false;  // some cards lack the field
  bool KeepEndComma = false;
  Rect bb{0, 0, 0, 0};
  // Over the samples from which the zone was learned.
  Rect Max_bb{0, 0, 0, 0};
  Rect Min_bb{0, 0, 0, 0};
  Rect Median_bb{0, 0, 0, 0};
  InkStatistic Min;
  InkStatistic Median;
  InkStatistic Max;
  int Binarization_Method = 0;
  int Penalty_Coe = 0;  // percent by which a pixel's colour corrects its grey

  int MaxShiftX = 0;
  int MaxShiftY = 0;
  int ProjX1 = 0;  // the columns, from the zone's left edge, in which rows of text are looked for
  int ProjX2 = 0;
  int Color = kNeutralInk;
  ZoneColorFlags ColorFlags;
  GrayWeights weights;

  Vector<ZoneLineSettings> lines;  // at least one
  bool LineAlignedLeft = false;    // the text always starts at the same place
  bool LineAlignedRight = false;
  int LineWanders_X = 0;
  int LineWanders_Y = 0;

  std::string_view label() const { return lines[0].LineLabels.empty() ? std::string_view() : lines[0].LineLabels[0]; }
};

// A field that the caller has located on this page, in pixels.
struct FoundField {
  String label;
  Rect box{0, 0, 0, 0};
};

inline constexpr int kFieldBoxType = 1;
inline constexpr int kCardNumberType = 2;

struct ZoneExtractSettings {
  bool UseExactBB = false;
  int UseFieldType = 0;
  bool PerformRecognition = false;
  bool ReportEmptyFields = false;
  int Bitdepth = 1;         // of the image that replaces the page
  double AspectRatio = -1;  // width by height
  Vector<ZoneSettings> zones;
  Vector<FoundField> found_fields;
};

namespace CZoneExtract {

Result<ZoneExtractSettings> YRM_LoadSettings(const AttributeStore& store, Bag bag);

}  // namespace CZoneExtract
}  // namespace yelm
