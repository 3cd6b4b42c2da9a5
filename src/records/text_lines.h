#pragma once

#include <optional>
#include <string_view>

#include "core/attribute_store.h"

namespace yelm {

inline constexpr int kMaxLabelLength = 39;
inline constexpr int kMaxFieldTemplateLength = 255;
inline constexpr int kMaxLineCharacters = 1023;
inline constexpr int kMaxLineWords = 32;
inline constexpr int kGenericNetworkIndex = 5;

enum class TextLineType { kUnknown = 0, kMachinePrint = 1, kMicr = 2, kHandPrint = 10 };

// The two letters by which reports name a type.
std::string_view TextLineTypeName(TextLineType type);
std::optional<TextLineType> TextLineTypeNamed(std::string_view name);

enum class TextOrientation { kUnset, kHorizontal, kVertical };

struct TextWord {
  Tetragon Box{};
  int TextOffset = 0;
  int Length = 0;
};

struct TextLineRecord {
  bool Inverted = false;  // light print on dark ground
  bool valid = false;     // set for the lines of the caller and of the cheque reader
  String Label;
  Tetragon Corners{};
  int StrokeWidth = 0;  // pixels; under 1 while unmeasured
  bool ThinStrokes = false;
  int MaxCharHeight = 0;      // pixels across the line
  int NominalCharHeight = 0;  // 0 when not given
  TextOrientation Orientation = TextOrientation::kUnset;
  TextLineType Type = TextLineType::kUnknown;
  String FieldTemplate;
  bool NoResegment = false;  // leave out the template's punctuation cells
  int NetworkIndex = 0;      // 0 when not set
  double BlankDistCoe = 0;   // scales the gap taken as a blank; 0 when not set
  int PrintTypeScore = 0;    // -1 for machine print, 100 for a signature

  String Text;
  // Entry i belongs to character i; they may be shorter than the text. The boxes do not follow the page's geometry.
  Vector<double> CharScores;
  Vector<Tetragon> CharBoxes;
  Vector<TextWord> Words;

  // The part of a word that lies inside the text.
  std::string_view TextOf(const TextWord& word) const;
};

struct TextLineList {
  bool Done = false;
  Vector<TextLineRecord> Lines;
};

namespace CFindText {

// Lines without a network, template or blank distance of their own get those of the recogniser's settings.
TextLineList YRM_LoadResults(const AttributeStore& store, Bag bag);
void YRM_SaveResults(AttributeStore& store, Bag bag, const TextLineList& list);

}  // namespace CFindText
}  // namespace yelm
