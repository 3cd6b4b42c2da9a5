/*
 * Turns the segments of a line into character readings, one `SplitCandidates` per segment in the
 * same order. `Read` takes a segment as one character first and, where that reading is doubtful,
 * cuts it and reads the pieces too. Whole or part, a box goes through `ReadCell`: its shape or the
 * network gives scores, filters zero the classes that its size rules out, and `ApplyClassMasks`
 * ranks what is left. The filters do not rank, so that call has to stay last.
 */
#include "text/recognition/cell_classifier.h"

#include "core/arithmetic.h"
#include "imaging/bitonal/morphology.h"
#include "text/recognition/split_rules.h"

namespace yelm {
namespace {

constexpr double kSureMargin = 0.6;
constexpr double kMinSplitAxisRatio = 0.15;  // anything slimmer is one character
constexpr double kMaxCutStrokes = 1.333;     // a cut through more ink than this goes through a character

constexpr std::string_view SmallMarks = "\"',-._`~";
constexpr std::string_view kTallSigns = "!#$%&()/?[\\]{|}@";
constexpr std::string_view FullHeightCharacters = "ABbDdEFfGgHhI|/\\JjKkLlNPpQqRTtYy12345678#%&()?{}[]!$";
constexpr std::string_view MidHeightCharacters = "aCceiMmnOo0rSsUuVvWwXxZz<>+@";

// Width over height.
double AspectLimit(char character) {
  // A cell 30 wide and 20 high has a ratio of 1.5, which rules out 'M' and '|' but leaves 'm' and
  // the characters under the general limit.
  constexpr std::pair<char, double> kExceptions[] = {{'-', 8.0},  {'=', 4.0}, {'M', 1.2}, {'^', 2.0},
                                                     {'_', 17.0}, {'m', 1.7}, {'|', 1.0}, {'~', 6.0}};
  for (const auto& [exception, limit] : kExceptions) {
    if (character == exception) return limit;
  }
  return 1.6;
}

template <typename Predicate>
void RuleOut(ClassScores& scores, Predicate is_impossible) {
  for (int i = 0; i < Count(scores.classes); ++i) {
    if (scores.values[i] > 0 && is_impossible(scores.classes[i])) scores.values[i] = 0;
  }
}

// With a nominal height of 40, a cell 20 high keeps its classes, one 15 high loses the full-height
// ones, and one 12 high the mid-height ones as well. A nominal height of 0 filters nothing.
void FilterClassesByNominalHeight(CharacterCell& cell, int nominal_height) {
  const int height = cell.box.height();
  if (height >= nominal_height / 2) return;
  const bool tiny = height < MulDiv(nominal_height, 33, 100);
  RuleOut(cell.Scores,
          [&](char c) { return Contains(FullHeightCharacters, c) || (tiny && Contains(MidHeightCharacters, c)); });
}

void FilterClassesByAspect(CharacterCell& cell) {
  const double aspect = static_cast<double>(cell.box.width()) / cell.box.height();
  RuleOut(cell.Scores, [&](char c) { return aspect > AspectLimit(c); });
}

void FilterClassesByHeight(CharacterCell& cell, int median_height) {
  // For a median of 25 the limit is 15: a cell 16 high cannot be a small mark, one 14 high cannot
  // be a letter, digit or tall sign, and one of exactly 15 loses nothing.
  const int limit = median_height * 6 / 10;
  if (cell.box.height() > limit) RuleOut(cell.Scores, [](char c) { return Contains(SmallMarks, c); });
  if (cell.box.height() < limit) {
    RuleOut(cell.Scores, [](char c) { return IsDigit(c) || IsLetter(c) || Contains(kTallSigns, c); });
  }
}

// Pixels to take off each side of strokes that are heavy for the size of their glyph.
int ThinningSteps(const Rect& box, int64_t stroke_width) {
  const int longer = std::max(box.width(), box.height());
  if (longer <= kGlyphSide || stroke_width * kGlyphSide / longer <= 4 || stroke_width < 5) return 0;
  // The first bound gives (60 - 40) * 4 / 32 = 2 steps for a stroke of 12 in a glyph 40 long. The
  // second keeps two pixels of the shorter side, so 20 pixels allow 9 steps. The caller takes zero
  // or less as no thinning.
  return SaturateToInt(
      std::min<int64_t>((5 * stroke_width - longer) * 4 / 32, (std::min(box.width(), box.height()) - 2) / 2));
}

GlyphGrid ThinnedGlyph(ImageView ink, const Rect& box, int steps) {
  // The rim stays white, because erosion leaves the border of an image alone.
  Image thinned(box.Grown(1, 1).size(), PixelFormat::kBitonal, {}, kWhite);
  for (int y = 0; y < box.height(); ++y) {
    for (int x = 0; x < box.width(); ++x) {
      if (IsBlack(ink.row(box.top + y), box.left + x)) SetBlack(thinned.row(y + 1), x + 1);
    }
  }
  Rect area = thinned.bounds().Grown(-1, -1);
  // A pass whitens the outer ring of the area, which touches white, so the next one can start a
  // pixel further in and the glyph is cropped to what may still hold ink.
  for (int step = 0; step < steps; ++step, area = area.Grown(-1, -1)) ErodeBitonal3x3InRect(thinned, area);
  return NormalizeBitonalGlyph(thinned, area);
}

// Lives for one line: apart from the heights and the slot it holds references, so it must not
// outlive the masks and arguments behind them.
struct CellClassifier {
  SplitCandidates Read(const GlyphSegment& segment) const {
    const SegmentInk ink(segment);
    SplitCandidates candidates{ReadCell(ink, segment.box, segment)};
    CharacterCell& whole = candidates.whole;
    if (!IsDoubtful(whole)) return candidates;

    const Rect& box = segment.box;
    const int middle = ink.SearchCutColumn(RoundToInt(box.left + box.width() / 2.0), box.width() / 2 / 3);
    candidates.halves = ReadParts(ink, segment, std::array{middle});
    JudgeSplit(whole, candidates.halves, alphabet);
    if (box.right - box.left >= 9 * heights.typical / 10) {
      candidates.thirds = ReadParts(ink, segment, CutsForThirds(ink, box));
      JudgeSplit(whole, candidates.thirds, alphabet);
    }
    return candidates;
  }

  bool IsDoubtful(const CharacterCell& cell) const {
    const Rect& box = cell.box;
    // A narrow margin counts only for cells that are neither slim nor low. Great width is enough
    // by itself: at a typical height of 30, edges more than 40 apart make even a sure reading
    // doubtful.
    const bool unsure = cell.Margin < kSureMargin && cell.axis.moment_ratio > kMinSplitAxisRatio &&
                        box.bottom - box.top >= heights.typical / 2;
    return unsure || box.right - box.left > 4 * heights.typical / 3;
  }

  // Either the first cut is found and the rest halved, or the second; whichever crosses less ink.
  static std::array<int, 2> CutsForThirds(const SegmentInk& ink, const Rect& box) {
    const auto cut_near = [&](double x) { return ink.SearchCutColumn(RoundToInt(x), box.width() / 3 / 3); };
    const int first = cut_near(box.left + box.width() / 3.0);
    const int second = cut_near(box.left + 2 * box.width() / 3.0);
    // In a box from column 0 to 89, a first cut at 32 moves the search for the other to 61, the
    // middle of the rest. On equal ink the pair built from the left wins.
    const std::array from_left = {first, cut_near(first + (box.right - first + 1) / 2.0)};
    const std::array from_right = {cut_near(box.left + (second - box.left + 1) / 2.0), second};
    const auto crossed = [&](const std::array<int, 2>& cuts) {
      return ink.BlackInColumn(cuts[0]) + ink.BlackInColumn(cuts[1]);
    };
    return crossed(from_right) < crossed(from_left) ? from_right : from_left;
  }

  // A cut is the last column of a part. No parts when a cut would cross a character or leave a part empty.
  Cells ReadParts(const SegmentInk& ink, const GlyphSegment& segment, std::span<const int> cuts) const {
    // Cuts must ascend, as each one shortens the last span and opens the next: columns 10 to 49
    // cut at 29 become 10 to 29 and 30 to 49. A repeated cut leaves an empty span and so no parts.
    Vector<Span> columns = {segment.box.columns()};
    for (const int cut : cuts) {
      if (static_cast<double>(ink.BlackInColumn(cut)) / line.StrokeWidth >= kMaxCutStrokes) return {};
      columns.back().last = cut;
      columns.push_back({cut + 1, segment.box.right});
    }
    if (std::ranges::any_of(columns, &Span::empty)) return {};
    Cells parts;
    // A part gets a height of its own for the height filters, but keeps the axis of the whole
    // segment.
    for (const Span part : columns) parts.push_back(ReadCell(ink, ink.ShrinkCellVertically(part), segment));
    return parts;
  }

  CharacterCell ReadCell(const SegmentInk& ink, const Rect& box, const GlyphSegment& segment) const {
    CharacterCell cell{.box = box, .axis = segment.axis, .Scores = {networks[slot].classes}};
    ClassifyCell(ink, cell, segment.members.size() == 1);
    FilterClassesByAspect(cell);
    FilterClassesByHeight(cell, heights.median);
    ApplyClassMasks(cell, masks);
    return cell;
  }

  // Dashes and bars are known by their shape alone. A straight stroke with a dot or another mark beside it, as in "i"
  // and "!", is no bar.
  void ClassifyCell(const SegmentInk& ink, CharacterCell& cell, bool one_component) const {
    const Rect& box = cell.box;
    const int thickness = box.bottom - box.top;
    // At a typical height of 30, a stroke with a thickness of 4 needs edges at least 7 apart.
    // Dashes are tested before bars because a level stroke is straight too.
    const bool is_dash = box.right - box.left >= thickness * 7 / 4 && thickness < heights.typical / 5;
    const bool too_short_for_bar = line.NominalCharHeight > 0 && box.height() <= line.NominalCharHeight / 2;
    if (is_dash && cell.HasClass('-')) {
      cell.ScoreOf('-') = 1;
    } else if (one_component && cell.is_bar() && !too_short_for_bar && cell.HasClass('|')) {
      cell.ScoreOf('|') = 1;
    } else {
      const int steps = line.ThinStrokes ? ThinningSteps(box, line.StrokeWidth) : 0;
      const GlyphGrid glyph = steps > 0 ? ThinnedGlyph(ink.image(), ink.InImage(box), steps)
                                        : NormalizeBitonalGlyph(ink.image(), ink.InImage(box));
      cell.Scores = EvaluateNetwork(glyph, networks, slot, kFiveShifts);
      FilterClassesByNominalHeight(cell, line.NominalCharHeight);
    }
  }

  const TextLineRecord& line;
  CellHeights heights;
  const Alphabet& alphabet;
  const ClassMasks& masks;
  const NetworkTable& networks;
  int slot;
};

}  // namespace

Result<Vector<SplitCandidates>> ClassifySegments(const SegmentedLine& segmented, const TextLineRecord& line,
                                                 const Alphabet& alphabet, const NetworkTable& networks, int slot) {
  YELM_ASSIGN(const ClassMasks masks, BuildClassMasks(networks[slot].classes, alphabet));
  const CellClassifier classifier{line, segmented.heights, alphabet, masks, networks, slot};
  Vector<SplitCandidates> candidates;
  candidates.reserve(segmented.segments.size());
  for (const GlyphSegment& segment : segmented.segments) candidates.push_back(classifier.Read(segment));
  return candidates;
}

}  // namespace yelm
