/*
 * Counts pieces of dotted print by cutting the image into upright strips and looking for short,
 * sparsely inked runs of rows in each. A piece counts once it matches a piece of similar position
 * and height in the strip beside it, which rules out isolated specks. Vertical lines go through
 * the same code on a turned image. The settings are scaled to the image's resolution once for each
 * direction, before any strip is read.
 */
#include "binarize/thresholding/dot_matrix.h"

#include <cstdlib>
#include <numeric>

#include "core/arithmetic.h"
#include "core/settings_reader.h"
#include "imaging/bitonal/black_counts.h"
#include "imaging/turning/quarter_turns.h"

namespace yelm {
namespace {

// `linked` stays with the piece while its strip serves first as the right and then as the left
// neighbour, so that no piece is counted twice.
struct LinePiece {
  Span rows;
  bool linked = false;
};

// The lengths are given for 200 dpi: a DM_Step of 50 becomes 75 at 300 dpi.
DotMatrixSettings AtResolution(DotMatrixSettings settings, int dpi) {
  for (int* length :
       {&settings.DM_Step, &settings.DM_Line_Height, &settings.DM_Line_Height_Delta, &settings.DM_Line_Jump,
        &settings.DM_Line_Increase, &settings.DM_Blank_Lines, &settings.DM_Blank_Lines_Count, &settings.DM_Blank_Gap}) {
    *length = std::clamp(MulDiv(*length, std::max(dpi, 0), 200), -kLargestSetting, kLargestSetting);
  }
  // Whole groups of eight columns suit the check in LooksDotted, so 75 becomes 72. The minimum of
  // 1 keeps the loop over the strips moving.
  settings.DM_Step = std::max(settings.DM_Step / 8 * 8, 1);
  // FindPieces divides by this height.
  settings.DM_Line_Height = std::max(settings.DM_Line_Height, 1);
  return settings;
}

// Whether the inked columns fall apart into runs that are no wider than the line is high.
bool HasShortRuns(const Vector<int>& columns, int gap, int height) {
  Span run;
  for (int x = 0; x < Count(columns); ++x) {
    if (columns[x] > 0) {
      // Blanks narrower than `gap` do not end a run. With a gap of 3, ink in columns 4, 5 and 7 is
      // one run, which closes at column 10.
      run = {run.empty() ? x : run.first, x};
    } else if (!run.empty() && x - run.last >= gap) {
      if (run.length() > height) return false;
      run = {};
    }
  }
  return run.length() < height;
}

bool LooksDotted(const DotMatrixSettings& settings, ImageView image, const Rect& piece) {
  const int height = piece.height();
  if (std::abs(height - settings.DM_Line_Height) > settings.DM_Line_Height_Delta) return false;
  const int64_t fill_percent = int64_t{CountBlackPixelsInBox(image, piece)} * 100 / piece.area();
  if (fill_percent <= settings.DM_Min_Fill_Perc || fill_percent >= settings.DM_Max_Fill_Perc) return false;
  const Vector<int> columns = CountBlackPixelsPerColumn(image, piece);
  for (auto group = columns.begin(); columns.end() - group >= 8; group += 8) {
    // Rejects solid strokes, which may pass the test of the overall fill. With a setting of 8 and
    // a height of 20, more than 80 of the group's 160 pixels are too many.
    if (std::accumulate(group, group + 8, 0) > MulDiv(settings.DM_Vert_Fill_Thr, height, 2)) return false;
  }
  return HasShortRuns(columns, settings.DM_Blank_Gap, height);
}

// Returns the pieces from top to bottom, an order that LinkPieces relies on.
Vector<LinePiece> FindPieces(const DotMatrixSettings& settings, ImageView image, Span strip) {
  const Vector<int> profile = CountBlackPixelsPerRow(image, {strip.first, 0, strip.last, image.height() - 1});
  const int blank_rows = settings.DM_Blank_Lines;
  const auto is_blank = [&](int black) { return black <= settings.DM_Blank_Lines_Count; };
  const auto are_blank = [&](int first, int count) {
    return std::all_of(&profile[first], &profile[first] + count, is_blank);
  };
  // Keeps the look ahead for blank rows below `bottom` within the profile.
  const int end = image.height() - blank_rows - 1;
  const int most_pieces = std::max(image.height() / settings.DM_Line_Height, 1);

  Vector<LinePiece> pieces;
  for (int top = blank_rows + 1; top < end && Count(pieces) < most_pieces; ++top) {
    // A piece starts at an inked row with one more blank row above it than it needs below.
    if (is_blank(profile[top]) || !are_blank(top - blank_rows - 1, blank_rows + 1)) continue;
    int bottom = top;
    while (bottom < end && (is_blank(profile[bottom]) || !are_blank(bottom + 1, blank_rows))) ++bottom;
    // The ink runs on too close to the lower end for a piece to be closed.
    if (bottom == end) break;
    if (LooksDotted(settings, image, {strip.first, top, strip.last, bottom})) pieces.push_back({{top, bottom}});
    // No start is missed: with two blank rows, a piece ending at row 10 resumes the search at row
    // 14, and row 13 could not start one because row 10 is inked.
    top = bottom + blank_rows + 1;
  }
  return pieces;
}

// Returns how many pieces became linked.
int LinkPieces(const DotMatrixSettings& settings, Vector<LinePiece>& left, Vector<LinePiece>& right) {
  const int jump = settings.DM_Line_Jump;
  int linked = 0;
  // Both lists are sorted by their first rows, so `highest` never has to move back.
  auto highest = right.begin();
  for (LinePiece& piece : left) {
    while (highest != right.end() && highest->rows.first < piece.rows.first - jump) ++highest;
    for (auto next = highest; next != right.end() && next->rows.first <= piece.rows.first + jump; ++next) {
      if (std::abs(piece.rows.last - next->rows.last) > jump) continue;
      if (std::abs(piece.rows.length() - next->rows.length()) > settings.DM_Line_Increase) continue;
      // A line across three strips adds 2 at the first joint and 1 at the second, so it counts 3.
      linked += !piece.linked + !next->linked;
      piece.linked = next->linked = true;
    }
  }
  return linked;
}

int CountLevelLines(const DotMatrixSettings& settings, ImageView image) {
  int linked = 0;
  Vector<LinePiece> previous;
  for (int left = 0; left + settings.DM_Step < image.width(); left += settings.DM_Step) {
    Vector<LinePiece> pieces = FindPieces(settings, image, {left, left + settings.DM_Step - 1});
    linked += LinkPieces(settings, previous, pieces);
    previous = std::move(pieces);
  }
  return linked;
}

}  // namespace

// Expects unscaled settings; scaling them beforehand would apply the resolution twice.
int CountDotMatrixLinesInDirection(const DotMatrixSettings& settings, ImageView image, Axis direction) {
  const DotMatrixSettings scaled = AtResolution(settings, image.x_dpi());
  if (direction == Axis::kHorizontal) return CountLevelLines(scaled, image);
  return CountLevelLines(scaled, RotateQuarterAndFlip(image));
}

int CountDotMatrixLines(const DotMatrixSettings& settings, ImageView image, int enough) {
  const int level = CountDotMatrixLinesInDirection(settings, image, Axis::kHorizontal);
  // The counts are not compared: with `enough` at 10, 8 horizontal pieces and 3 vertical ones give
  // 3.
  return level > enough ? level : CountDotMatrixLinesInDirection(settings, image, Axis::kVertical);
}

}  // namespace yelm
