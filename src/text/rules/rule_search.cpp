/*
 * Searches one view of a page for long, thin and nearly level lines. MakeRuleView reduces the
 * image to dark runs; FindRules cuts these into pieces where broad strokes interrupt them, groups
 * the pieces that continue each other, and tests each group for length, straightness and
 * thickness. The other view shows the same page transposed, so its rows are the columns here and
 * its long runs tell which strokes cross a column. PromoteConnectingLines compares the lines of
 * both views and so has to wait for both searches.
 */
#include "text/rules/rule_search.h"

#include <cstdlib>
#include <numeric>

#include "imaging/bitonal/morphology.h"
#include "imaging/geometry/measures.h"

namespace yelm {
namespace {

// Marks a piece that is too short to start a group and has not continued another piece so far.
constexpr int kUngrouped = -1;
constexpr int kLeastCleanGap = 5;  // pixels that two pieces of a line may always lie apart
constexpr int kUncleanGap = 3;
constexpr int kTouchingDistance = 4;
constexpr int kRunPerRise = 20;  // the steepest slope of a rule

struct Search {
  const RuleView& view;
  const RuleView& across;
  const FindLinesSettings& settings;

  Span Widened(const Run& stroke) const {
    // The runs searched here come from an image thickened up and down. A crossing stroke has to
    // grow at its ends too, or it would miss the added rows.
    return {stroke.first - settings.ThickenRad, stroke.last + settings.ThickenRad};
  }

  bool IsCrossed(int x, int y) const {
    // Row `x` of the other view is column `x` here, and the runs in it span rows of this view.
    return std::ranges::any_of(across.long_runs.InRow(x),
                               [&](const Run& stroke) { return Widened(stroke).Contains(y); });
  }

  // Four twenty-fifths of an inch.
  int LeastLength() const {
    const int dpi = view.image.x_dpi();
    // At 300 dpi this is 60 - 12 = 48, less than the default MinLineLength of 75. Lines of 48 to
    // 74 columns are thus found, but do not count as long.
    return std::min(settings.MinLineLength, dpi / 5 - dpi / 25);
  }
};

bool IsCleanEnd(ImageView image, int x, int y) {
  // Too close to the top or bottom edge to look two rows either way.
  if (y < 2 || y > image.height() - 3) return true;
  const auto is_white = [&](int dy) { return !IsBlack(image.row(y + dy), x); };
  // The row below must be white. If the row above is white too, the second one below must be as
  // well; if it is dark, the run may be the lower of two rows, and the second one above must be
  // white.
  return is_white(1) && is_white(is_white(-1) ? 2 : -2);
}

// The next stretch of a run from `x` on that no wide stroke interrupts; `x` moves to where the search stopped.
Span NextStretch(const Search& search, const Run& run, int& x) {
  while (x <= run.last && search.IsCrossed(x, run.row)) ++x;
  // Stays empty when strokes cover the rest of the run.
  Span stretch{x, x - 1};
  for (; x <= run.last; ++x) {
    // Only an uncrossed column extends the stretch, so it never ends inside a stroke. With a
    // MaxFatStretch of 60, up to 60 crossed columns are bridged and the 61st ends it.
    if (!search.IsCrossed(x, run.row)) {
      stretch.last = x;
    } else if (x - stretch.last > search.settings.MaxFatStretch) {
      break;
    }
  }
  return stretch;
}

// A stretch may bridge strokes, so its total length proves little: three open parts of 10 columns
// do not satisfy a MinSegLength of 24.
bool HasOpenStretch(const Search& search, int y, Span columns) {
  int open = 0;
  for (int x = columns.first; x < columns.last && open < search.settings.MinSegLength; ++x) {
    open = search.IsCrossed(x, y) ? 0 : open + 1;
  }
  return open >= search.settings.MinSegLength;
}

Vector<LinePiece> CutRunsIntoPieces(const Search& search) {
  const FindLinesSettings& settings = search.settings;
  const ImageView image = search.view.thickened;
  Vector<LinePiece> pieces;
  for (const Run& run : search.view.runs.runs) {
    // NextStretch moves `x` on. The floor of 1 ends the loop behind the run even if MinSegLength
    // is 0 or less.
    for (int x = run.first; run.last - x + 1 >= std::max(settings.MinSegLength, 1);) {
      Span columns = NextStretch(search, run, x);
      if (columns.empty() || columns.length() < settings.MinSegLength) continue;
      // A rule that ends in another one reaches through it.
      if (columns.first - run.first <= settings.MaxLineThickness) columns.first = run.first;
      if (run.last - columns.last <= settings.MaxLineThickness) columns.last = run.last;
      if (!HasOpenStretch(search, run.row, columns)) continue;
      pieces.push_back(
          {run.row, columns, IsCleanEnd(image, columns.first, run.row), IsCleanEnd(image, columns.last, run.row)});
    }
  }
  return pieces;
}

bool Continues(const LinePiece& a, const LinePiece& b) {
  const LinePiece& left = a.columns.first < b.columns.first ? a : b;
  const LinePiece& right = &left == &a ? b : a;
  // Longer pieces may lie further apart: if the shorter one has 60 columns, the limit is 63 / 6 =
  // 10. Overlapping pieces give a negative distance and pass.
  const int clean_gap = std::max(kLeastCleanGap, (std::min(a.columns.length(), b.columns.length()) + 3) / 6);
  return right.columns.first - left.columns.last <= (left.end_clean && right.start_clean ? clean_gap : kUncleanGap);
}

// Groups are numbered after one of their pieces, and come in the order of those numbers.
Map<int, Vector<LinePiece>> GroupPieces(const Vector<LinePiece>& pieces, int least_length) {
  Vector<int> parent(pieces.size(), kUngrouped);
  const auto group_of = [&](int piece) {
    while (parent[piece] != kUngrouped && parent[piece] != piece) piece = parent[piece] = parent[parent[piece]];
    return parent[piece];
  };
  // A long piece forms a group by itself; a short one gets into a group only by continuing another
  // piece.
  for (int i = 0; i < Count(pieces); ++i) {
    if (pieces[i].columns.length() >= least_length) parent[i] = i;
  }
  for (int a = 0; a < Count(pieces); ++a) {
    // Relies on the pieces being sorted by row, which lets the scan stop at the first one two rows
    // down.
    for (int b = a + 1; b < Count(pieces) && pieces[b].row <= pieces[a].row + 1; ++b) {
      if (!Continues(pieces[a], pieces[b])) continue;
      if (parent[a] == kUngrouped) parent[a] = parent[b] == kUngrouped ? a : group_of(b);
      if (parent[b] == kUngrouped) parent[b] = group_of(a);
      const int first = group_of(a);
      const int second = group_of(b);
      // The smaller root wins. If both are the same, this changes nothing.
      parent[std::max(first, second)] = std::min(first, second);
    }
  }
  Map<int, Vector<LinePiece>> groups;
  for (int i = 0; i < Count(pieces); ++i) {
    // Lone short pieces are dropped here. Going by index keeps each group sorted by row, which
    // GoodCrossSections needs.
    if (parent[i] != kUngrouped) groups[group_of(i)].push_back(pieces[i]);
  }
  return groups;
}

Span ColumnsOf(const Vector<LinePiece>& pieces) {
  Span columns{INT_MAX, 0};
  for (const LinePiece& piece : pieces) {
    columns = {std::min(columns.first, piece.columns.first), std::max(columns.last, piece.columns.last)};
  }
  return columns;
}

struct CrossSection {
  int x = 0;
  Span rows;
};

// The columns in which the pieces, which come row by row, are thin enough for a rule.
Vector<CrossSection> GoodCrossSections(const Vector<LinePiece>& pieces, Span columns, int max_thickness) {
  Vector<CrossSection> sections(columns.length());
  for (const LinePiece& piece : pieces) {
    for (int x = piece.columns.first; x <= piece.columns.last; ++x) {
      CrossSection& section = sections[x - columns.first];
      // The first piece seen in a column sets the top row and later ones only move the bottom.
      // Rows between them count even where no piece covers them.
      section = {x, {section.rows.empty() ? piece.row : section.rows.first, piece.row}};
    }
  }
  std::erase_if(sections, [&](const CrossSection& section) {
    return section.rows.empty() || section.rows.length() > max_thickness;
  });
  return sections;
}

// The distance between where a line is highest and where it is lowest.
int RunOfSlope(const Vector<CrossSection>& sections, Span rows) {
  const auto mean_column = [&](auto is_counted) {
    int sum = 0;
    int count = 0;
    for (const CrossSection& section : sections) {
      if (!is_counted(section.rows)) continue;
      sum += section.x;
      ++count;
    }
    // `count` is not 0, because `rows` is the union of the rows of these sections, so at least one
    // section reaches each extreme.
    return (sum + count / 2) / count;
  };
  return std::abs(mean_column([&](Span own) { return own.first <= rows.first + 1; }) -
                  mean_column([&](Span own) { return own.last >= rows.last - 1; }));
}

bool IsThinWithItsStrokes(const Search& search, const CrossSection& section) {
  Span merged = section.rows;
  for (const Run& stroke : search.across.long_runs.InRow(section.x)) {
    const Span rows = search.Widened(stroke);
    // The whole stroke counts, not just the part inside the line. Long runs exceed
    // MaxLineThickness by themselves, so with ThickenRad at 0 or more a column that one of them
    // crosses is not clear.
    if (!rows.ClippedTo(section.rows).empty())
      merged = {std::min(merged.first, rows.first), std::max(merged.last, rows.last)};
  }
  return merged.length() <= search.settings.MaxLineThickness;
}

std::optional<FoundLine> AcceptLineCandidate(const Search& search, Vector<LinePiece> pieces) {
  const FindLinesSettings& settings = search.settings;
  if (ColumnsOf(pieces).length() < search.LeastLength()) return std::nullopt;
  const Vector<CrossSection> sections = GoodCrossSections(pieces, ColumnsOf(pieces), settings.MaxLineThickness);
  if (sections.empty()) return std::nullopt;

  Span rows = sections.front().rows;
  int clear_columns = 0;
  int thickness = 0;
  for (const CrossSection& section : sections) {
    rows = {std::min(rows.first, section.rows.first), std::max(rows.last, section.rows.last)};
    if (!IsThinWithItsStrokes(search, section)) continue;
    ++clear_columns;
    thickness = std::max(thickness, section.rows.length());
  }
  // Drops the pieces above or below the good sections, so that the box and length of the line
  // ignore them.
  std::erase_if(pieces, [&](const LinePiece& piece) { return !rows.Contains(piece.row); });
  const Span columns = ColumnsOf(pieces);

  // With 60 percent, a line of 200 columns needs more than 120 clear ones.
  const bool is_clear =
      clear_columns >= search.LeastLength() && settings.MinGoodPercent * columns.length() / 100 < clear_columns;
  // The slope is granted one row for every 20 columns. With a thickness of 4 and a run of 200, the
  // last row may lie up to 14 below the first.
  const bool is_straight = rows.last - rows.first < RunOfSlope(sections, rows) / kRunPerRise + thickness + 1;
  // The rows added by thickening are taken off again: a thickness of 6 counts as 4, which at an
  // AspectThr of 18 takes at least 63 columns.
  const bool is_slender =
      (columns.length() + settings.AspectThr / 2) / settings.AspectThr >= thickness - 2 * settings.ThickenRad;
  if (!is_clear || !is_straight || !is_slender) return std::nullopt;
  return FoundLine{{columns.first, rows.first, columns.last, rows.last},
                   thickness,
                   columns.length() >= settings.MinLineLength,
                   std::move(pieces)};
}

bool Touch(const FoundLine& line, const FoundLine& crossing) {
  // The boxes are a cheap first test. A slanting line fills little of its box, so the pieces
  // decide.
  if (!TestRectanglesOverlap(line.box.Grown(kTouchingDistance, kTouchingDistance), crossing.box.Transposed()))
    return false;
  const auto reaches = [](const LinePiece& piece, int x) {
    return x >= piece.columns.first - kTouchingDistance && x <= piece.columns.last + kTouchingDistance;
  };
  return std::ranges::any_of(line.pieces, [&](const LinePiece& a) {
    // The row of a crossing piece is a column here, so each piece has to reach the row of the
    // other.
    return std::ranges::any_of(crossing.pieces,
                               [&](const LinePiece& b) { return reaches(a, b.row) && reaches(b, a.row); });
  });
}

}  // namespace

Result<RuleView> MakeRuleView(ImageView image, Axis axis, const FindLinesSettings& settings) {
  RuleView view{.axis = axis, .image = image, .thickened = CopyImageRecord(image)};
  if (settings.ThickenRad > 0) ThickenBitonalVertically(image, view.thickened);
  YELM_ASSIGN(view.runs, BuildRuns(view.thickened, Shade::kDark));
  // With a MaxLineThickness of 24, runs of 26 pixels or more are long.
  const auto is_long = [&](const Run& run) { return run.last - run.first > settings.MaxLineThickness; };
  // The leading 0 and one entry after each row make the runs of row `y` those from `row_starts[y]`
  // up to `row_starts[y + 1]`.
  view.long_runs.row_starts.push_back(0);
  for (int y = 0; y < image.height(); ++y) {
    std::ranges::copy_if(view.runs.InRow(y), std::back_inserter(view.long_runs.runs), is_long);
    view.long_runs.row_starts.push_back(Count(view.long_runs.runs));
  }
  return view;
}

void FindRules(RuleView& view, const RuleView& across, const FindLinesSettings& settings) {
  const Search search{view, across, settings};
  for (auto& [number, pieces] : GroupPieces(CutRunsIntoPieces(search), search.LeastLength())) {
    if (std::optional<FoundLine> line = AcceptLineCandidate(search, std::move(pieces)))
      view.lines.push_back(*std::move(line));
  }
}

void PromoteConnectingLines(RuleView& view, const RuleView& across, const FindLinesSettings& settings) {
  for (FoundLine& line : view.lines) {
    // The long crossing lines met so far. It takes two of them, close together, to promote a short
    // line.
    Vector<Rect> touched;
    for (const FoundLine& crossing : across.lines) {
      if (line.is_long) break;
      if (!crossing.is_long || !Touch(line, crossing)) continue;
      line.is_long = std::ranges::any_of(touched, [&](const Rect& earlier) {
        // Rows of the other view are columns here: crossing lines in columns 100 to 102 and 160 to
        // 162 are 58 apart, within a limit of 75. Their shared columns mean that they run side by
        // side for some height.
        return crossing.box.top - earlier.bottom <= settings.MinLineLength &&
               !earlier.columns().ClippedTo(crossing.box.columns()).empty();
      });
      touched.push_back(crossing.box);
    }
  }
}

}  // namespace yelm
