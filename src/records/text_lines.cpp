/*
 * Moves text lines between the store and a TextLineList, and translates line types to and from
 * their two-letter names. Loading fills the gaps in the lines from the recogniser's settings.
 * Saving writes the lines back as they then are, along with the Done flag.
 */
#include "records/text_lines.h"

#include "records/stored_list.h"

namespace yelm {
namespace {

constexpr StoredList<TextLineRecord> kLines{"CFindText.NumFound.Int", "CFindText.TextLines.Buffer"};
constexpr std::string_view kDoneKey = "CFindText.Done.Bool";

constexpr std::pair<TextLineType, std::string_view> kTypeNames[] = {{TextLineType::kUnknown, "UK"},
                                                                    {TextLineType::kMachinePrint, "MP"},
                                                                    {TextLineType::kMicr, "MI"},
                                                                    {TextLineType::kHandPrint, "HP"}};

}  // namespace

std::string_view TextLineTypeName(TextLineType type) {
  for (const auto& [known, name] : kTypeNames) {
    if (known == type) return name;
  }
  return "UK";
}

std::optional<TextLineType> TextLineTypeNamed(std::string_view name) {
  for (const auto& [type, known] : kTypeNames) {
    if (known == name) return type;
  }
  return std::nullopt;
}

std::string_view TextLineRecord::TextOf(const TextWord& word) const {
  // An offset past the end would make substr throw, and a negative length would turn into a huge
  // one. In the text "ABCDE", offset 3 with length 9 gives "DE", and offset 8 gives an empty view.
  return std::string_view(Text).substr(std::clamp(word.TextOffset, 0, Count(Text)), std::max(word.Length, 0));
}

namespace CFindText {

TextLineList YRM_LoadResults(const AttributeStore& store, Bag bag) {
  TextLineList list{store.IsOn(bag, kDoneKey), kLines.Load(store, bag)};
  const int network = store.GetIntAttribute(bag, "CRecText.FontNetworkIndex.Int").value_or(kGenericNetworkIndex);
  const std::string_view field_template = store.GetStringAttribute(bag, "CRecText.FieldTemplate.String").value_or("");
  const double blank_distance = store.GetDoubleAttribute(bag, "CRecText.BlankDistCoe.Double").value_or(1.0);
  for (TextLineRecord& line : list.Lines) {
    // Zero means unset, so a line cannot ask for network 0. What is filled in here is stored by
    // YRM_SaveResults and then counts as the line's own at the next load.
    if (line.NetworkIndex == 0) line.NetworkIndex = network;
    if (line.FieldTemplate.empty()) line.FieldTemplate = field_template.substr(0, kMaxFieldTemplateLength);
    if (line.BlankDistCoe == 0) line.BlankDistCoe = blank_distance;
  }
  return list;
}

void YRM_SaveResults(AttributeStore& store, Bag bag, const TextLineList& list) {
  store.SetIntAttribute(bag, kDoneKey, list.Done ? 1 : 0);
  kLines.Save(store, bag, list.Lines);
}

}  // namespace CFindText
}  // namespace yelm
