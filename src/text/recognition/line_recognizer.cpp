/*
 * Turns the corners of a text line into text. RecognizeTextLine finds the components in the line's
 * box, cuts them into segments and has these classified; the candidates are fitted to the field
 * template if its length is fixed, and read freely if it is not or if the fit gives no cells.
 * WriteReading then replaces the line's text, scores, boxes and words together. RecognizeTextLines
 * does this for a list, and RecognizeWithTemplate for a list made of one field.
 */
#include "text/recognition/line_recognizer.h"

#include "core/arithmetic.h"
#include "networks/network_tables.h"
#include "text/recognition/cell_classifier.h"
#include "text/recognition/free_reading/blanks.h"
#include "text/recognition/free_reading/context_rules.h"
#include "text/recognition/free_reading/letter_case.h"
#include "text/recognition/free_reading/punctuation.h"
#include "text/recognition/line_reading.h"
#include "text/recognition/split_rules.h"
#include "text/recognition/template_fitting.h"

namespace yelm {
namespace {

bool AreInOrder(const Tetragon& corners) {
  return corners.top_left.x < corners.top_right.x && corners.bottom_left.x < corners.bottom_right.x &&
         corners.top_left.y < corners.bottom_left.y && corners.top_right.y < corners.bottom_right.y;
}

// Case and marks are decided against one geometry, fitted before either changes a cell. That fit
// needs a cell, so `candidates` must not be empty.
Cells ReadFreely(const Vector<SplitCandidates>& candidates, const Alphabet& alphabet, int slot, double blank_distance) {
  Cells cells = ChooseCellReadings(candidates);
  const LineGeometry geometry = FitLineGeometry(cells, alphabet);
  DecideLetterCase(cells, alphabet, geometry);
  RefinePunctuation(cells, alphabet, geometry);

  // Blanks and characters are each judged by the other, so provisional blanks serve a first round of corrections.
  const LineEditor editor{cells, alphabet};
  if (alphabet.Has(' ')) InsertBlanksByPairSpacing(cells, geometry.cap_height(), slot, blank_distance);
  PostProcessRecognizedText(editor);
  NormalizeBoxes(cells);
  if (alphabet.Has(' ')) {
    // The corrections may have changed the characters, so the blanks are set anew from the gaps
    // and the corrections run again on the new words.
    std::erase_if(cells, [](const CharacterCell& cell) { return cell.is_blank(); });
    InsertBlanksByGaps(cells, geometry.cap_height());
    PostProcessRecognizedText(editor);
  }
  FixWordPatterns(editor);
  return cells;
}

// Adds one entry per cell to text, scores and boxes, since SplitIntoWords looks up a box by the
// index of its character.
void WriteReading(const Cells& cells, TextLineRecord& line) {
  ClearReading(line);
  for (const CharacterCell& cell : cells) {
    line.Text += cell.character();
    line.CharScores.push_back(cell.Margin);
    line.CharBoxes.push_back(ToTetragon(cell.box));
  }
  SplitIntoWords(line);
}

}  // namespace

Status RecognizeTextLine(ImageView page, TextLineRecord& line) {
  YELM_ASSIGN(const NetworkTable* networks, NetworkSlotTable());
  const int slot = SlotOfNetworkIndex(line.NetworkIndex);
  const ParsedFieldTemplate field = ParseFieldTemplate(line.FieldTemplate);

  const Rect box = PixelBoxOf(line.Corners);
  YELM_ASSIGN(const ComponentSet components,
              FindComponentsInRect(page, box, {.shade = line.Inverted ? Shade::kLight : Shade::kDark}));
  const SegmentedLine segmented = SegmentLine(components, box, line);
  // The old text stays, though SegmentLine may already have filled in the stroke width.
  if (segmented.segments.empty()) return kOk;
  YELM_ASSIGN(Vector<SplitCandidates> candidates, ClassifySegments(segmented, line, field.Allowed, *networks, slot));

  Cells cells;
  if (!field.free_length) {
    YELM_ASSIGN(cells, FitCellsToTemplate(candidates, field, !line.NoResegment));
  }
  if (cells.empty()) cells = ReadFreely(candidates, field.Allowed, slot, line.BlankDistCoe);
  if (!cells.empty()) WriteReading(cells, line);
  return kOk;
}

Status RecognizeTextLines(ImageView page, const RecTextSettings& settings, TextLineList& list) {
  if (!page.is_bitonal()) return kOk;
  for (TextLineRecord& line : list.Lines) {
    // Checked for lines of every type, before the type decides whether the line is read.
    if (!AreInOrder(line.Corners)) return kDegenerate;
    if (settings.DoRecognitionMP && line.Type == TextLineType::kMachinePrint) YELM_TRY(RecognizeTextLine(page, line));
  }
  return kOk;
}

Result<TextLineRecord> RecognizeWithTemplate(ImageView page, const Tetragon& outline, std::string_view network_name,
                                             std::string_view field_template) {
  TextLineList list;
  // A stroke width of 1 keeps SegmentLine from measuring it. QualifyingComponents then finds no
  // component too thin, and a wide segment is cut only at a column without black, as a single
  // pixel already gives 1 + 0.5 > 1.333.
  list.Lines.push_back({.Corners = outline,
                        .StrokeWidth = 1,
                        .MaxCharHeight = TruncToInt(outline.bottom_left.y - outline.top_left.y),
                        .Orientation = TextOrientation::kHorizontal,
                        .Type = TextLineType::kMachinePrint,
                        .FieldTemplate = String(field_template),
                        .NetworkIndex = FindNetworkIndex(network_name).value_or(kGenericNetworkIndex),
                        .BlankDistCoe = 1,
                        .PrintTypeScore = -1});
  YELM_TRY(RecognizeTextLines(page, {.DoRecognitionMP = true}, list));
  return std::move(list.Lines[0]);
}

String FoldConfusableCharacters(std::string_view text) {
  constexpr std::string_view kFrom = "1lI/\\'`_co0svwxz";
  // Matches kFrom place by place, so both must keep the same length. "Bill 10" becomes "Bi|||O".
  constexpr std::string_view kInto = "|||||,,-COOSVWXZ";
  String folded;
  for (const char character : text) {
    const size_t found = kFrom.find(character);
    if (character != ' ') folded += found == kFrom.npos ? character : kInto[found];
  }
  return folded;
}

}  // namespace yelm
