/*
 * Judges whether a photographed page is sharp, overexposed or noisy. PreviewQualityChecks makes
 * the image grey, pulls the page's corners inwards and divides what is left into a grid.
 * MeasureCellSharpness goes over each cell twice: first for its grey levels and noise, which set
 * the thresholds, then to count sharp and blurred edges with them. TallyCells turns the cells into
 * the flags and scores of the page. Either of the two switches in the settings runs all of the
 * checks.
 */
#include "pagedetect/page_image/quality_checks.h"

#include <cmath>

#include "imaging/color/conversions.h"
#include "imaging/color/level_counts.h"
#include "imaging/geometry/tetragon.h"

namespace yelm {
namespace {

// A page that fills the image gets the first grid.
constexpr Size kNominalGrid{3, 4};
constexpr Size kLargestGrid{4, 5};
constexpr int kLeastSoftLevel = 16;

// Steps in grey level.
struct EdgeLevels {
  int edge = 0;
  int soft = 0;  // makes a blurred edge
  int flat = 0;  // is tolerated beside a sharp edge
};

struct CellLevels {
  LevelCounts grays{};
  LevelCounts differences{};
};

// Visits a grid of the cell's pixels, of which `before` and `after` stay clear of its borders.
void ForEachSample(const QualityCheckSettings& settings, ImageView gray, const Tetragon& cell, int before, int after,
                   auto visit) {
  const auto row_of = [&](double y) { return std::clamp(TruncToInt(y), 0, gray.height()); };
  const int end_row = row_of(std::max(cell.bottom_left.y, cell.bottom_right.y)) - after;
  // The margins keep the neighbours that a visitor reads inside the image. Both steps must be
  // positive, or the loops do not end.
  for (int y = row_of(std::min(cell.top_left.y, cell.top_right.y)) + before; y < end_row;
       y += settings.Blur_Illum_Step_Y) {
    const Span span = GetTetragonRowSpan(cell, y);
    const int end = std::clamp(span.last, 0, gray.width()) - after;
    for (int x = std::clamp(span.first, 0, gray.width()) + before; x < end; x += settings.Blur_Illum_Step_X)
      visit(x, y);
  }
}

CellLevels CountLevels(const QualityCheckSettings& settings, ImageView gray, const Tetragon& cell) {
  CellLevels levels;
  // Neighbours two pixels further on are read, hence the 2 kept free at the end. Each sample adds
  // one grey level and two differences.
  ForEachSample(settings, gray, cell, 0, 2, [&](int x, int y) {
    const int level = gray.row(y)[x];
    ++levels.grays[level];
    ++levels.differences[std::abs(level - gray.row(y)[x + 2])];
    ++levels.differences[std::abs(level - gray.row(y + 2)[x])];
  });
  return levels;
}

// The least difference that less than the given share of all differences reach.
int JitterOf(const LevelCounts& differences, int percent) {
  int64_t reaching = TotalOf(differences);
  const int64_t share = reaching * percent / 100;
  // After the subtraction `reaching` counts the differences of at least `difference`. Take 600
  // differences of 0, 250 of 1, 100 of 2 and 50 of 3: at 10 percent the share is 100, and 400, 150
  // and then 50 remain, so the answer is 3. Without samples it is 0.
  for (int difference = 1; difference < Count(differences); ++difference) {
    reaching -= differences[difference - 1];
    if (reaching < share) return difference;
  }
  return 0;
}

EdgeLevels ChooseEdgeLevels(const QualityCheckSettings& settings, const LevelCounts& grays, int jitter) {
  const int64_t outliers = TotalOf(grays) / 100;
  const int contrast =
      HighLevelAfter(grays, outliers).value_or(kWhite) - LowLevelAfter(grays, outliers).value_or(kBlack);
  const int soft = std::max(kLeastSoftLevel, 3 * jitter);
  // Low contrast lowers the edge level, but not below twice the soft level, which rises with the
  // noise. With jitter 4, contrast 64, a threshold of 40 and a margin of 20, edge is 32, soft 16
  // and flat 16.
  const int edge = std::max(2 * soft, std::min(contrast / 2, settings.Blur_Illum_Edge_Threshold));
  return {edge, soft, MulDiv(settings.Blur_Illum_Margin, edge, settings.Blur_Illum_Edge_Threshold)};
}

// Judges five pixels in a line.
void CountEdge(std::array<int, 5> line, const EdgeLevels& levels, EdgeCounts& counts) {
  // Turned so that the inner pixels never rise, which leaves one direction to judge.
  if (line[1] < line[3]) std::reverse(line.begin(), line.end());
  const auto [outer_high, high, middle, low, outer_low] = line;
  if (high - low > levels.edge) {
    const bool flat_beside = std::abs(outer_high - high) < levels.flat && std::abs(low - outer_low) < levels.flat;
    if (flat_beside && std::min(outer_high, high) > middle && std::max(low, outer_low) < middle) ++counts.sharp;
  } else if (outer_high > high && high > middle && middle > low && low > outer_low) {
    if (outer_high - outer_low > levels.edge) {
      ++counts.sharp;
    } else if (outer_high - outer_low > levels.soft) {
      ++counts.blurry;
    }
  }
}

void JudgeBlur(const QualityCheckSettings& settings, CellSharpness& cell) {
  cell.blank = std::max({cell.along_rows.sharp, cell.along_rows.blurry, cell.along_columns.sharp,
                         cell.along_columns.blurry}) < settings.Blur_Illum_Blank_Cuttoff;
  if (cell.blank) return;
  // The worse direction decides, since a moving camera blurs mainly the edges that lie across its
  // path. With 90 sharp and 30 blurry edges blur_percent is 25, and the ratio compared with
  // Blur_Threshold is 300.
  for (const auto [sharp, blurry] : {cell.along_rows, cell.along_columns}) {
    if (blurry == 0) continue;
    cell.blur_percent = std::max(cell.blur_percent, MulDiv(blurry, 100, blurry + sharp));
    cell.blurry = cell.blurry || settings.Blur_Threshold > static_cast<double>(sharp) / blurry * 100;
  }
}

Size ChooseGrid(const Tetragon& page, Size image, int inset) {
  const auto cells = [&](double first_length, double second_length, int image_length, int nominal, int largest) {
    // Cells keep about the same size whatever the page's: an image 3100 wide with an inset of 50
    // gives cells of 1000, so a page 2400 wide gets (2400 + 500) / 1000 = 2 of them and one of
    // 2600 gets 3.
    const int cell = std::max((image_length - 2 * inset) / nominal, 1);
    const int half_cell = cell / 2;
    return std::clamp(TruncToInt((std::max(first_length, second_length) + half_cell) / cell), 1, largest);
  };
  const auto& [top_left, top_right, bottom_left, bottom_right] = page;
  return {cells(top_right.x - top_left.x, bottom_right.x - bottom_left.x, image.width, kNominalGrid.width,
                kLargestGrid.width),
          cells(bottom_left.y - top_left.y, bottom_right.y - top_right.y, image.height, kNominalGrid.height,
                kLargestGrid.height)};
}

// Reorders the caller's values, which must not be empty. An even count gives the upper of the
// middle two.
int MedianOf(Vector<int>& values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void TallyCells(const QualityCheckSettings& settings, const Vector<CellSharpness>& cells, PageDetectResults& results) {
  const auto exceed = [&](bool CellSharpness::*flag, int percent, int of_cells) {
    return std::ranges::count(cells, true, flag) > MulDiv(of_cells, percent, 100);
  };
  results.image_oversaturated =
      exceed(&CellSharpness::over, settings.Oversaturation_Count_Perc_Threshold, Count(cells));
  results.image_undersaturated =
      exceed(&CellSharpness::under, settings.Undersaturation_Count_Perc_Threshold, Count(cells));

  Vector<int> blurs;
  for (const CellSharpness& cell : cells) {
    if (!cell.blank) blurs.push_back(cell.blur_percent);
  }
  // A page with nothing but blank cells counts as blurry and keeps a score of 0. JudgeBlur never
  // flags a blank cell, so the count over all cells holds only those in `blurs`.
  results.image_blurry =
      blurs.empty() || exceed(&CellSharpness::blurry, settings.Blur_Count_Perc_Threshold, Count(blurs));
  if (blurs.empty()) return;
  results.image_blur_score = MedianOf(blurs);
  // The spread is the median distance from the median: 10, 20 and 60 have the score 20 and the
  // distances 10, 0 and 40, so the spread is 10.
  for (int& blur : blurs) blur = std::abs(blur - results.image_blur_score);
  results.image_blur_spread = MedianOf(blurs);
}

}  // namespace

CellSharpness MeasureCellSharpness(const QualityCheckSettings& settings, ImageView gray, const Tetragon& cell) {
  const CellLevels counted = CountLevels(settings, gray, cell);
  const int jitter = JitterOf(counted.differences, settings.Blur_Illum_Jitter_Perc);
  const EdgeLevels levels = ChooseEdgeLevels(settings, counted.grays, jitter);

  CellSharpness result;
  // CountEdge gets two pixels on each side of the sample, which the margin of 3 keeps inside the
  // image.
  ForEachSample(settings, gray, cell, 3, 3, [&](int x, int y) {
    const uint8_t* centre = gray.row(y) + x;
    CountEdge({centre[-2], centre[-1], centre[0], centre[1], centre[2]}, levels, result.along_rows);
    CountEdge({gray.row(y - 2)[x], gray.row(y - 1)[x], *centre, gray.row(y + 1)[x], gray.row(y + 2)[x]}, levels,
              result.along_columns);
  });
  JudgeBlur(settings, result);
  const auto samples = static_cast<double>(TotalOf(counted.grays));
  result.over = samples > 0 && settings.Oversaturated_Perc_Threshold < counted.grays[kWhite] * 100.0 / samples;
  result.under = jitter >= settings.Undersaturated_Threshold;
  return result;
}

Status PreviewQualityChecks(const QualityCheckSettings& settings, ImageView image, const Tetragon& page,
                            PageDetectResults& results) {
  results.image_blur_score = results.image_blur_spread = 0;
  results.image_blurry = results.image_oversaturated = results.image_undersaturated = false;
  if (!settings.do_blur_check && !settings.do_illumination_check) return kOk;
  // Declared outside the branch because `image` becomes a view of it and is read until the end.
  Image converted;
  if (!image.is_gray()) {
    YELM_ASSIGN(converted, ConvertImageToGray(image, kLuminanceWeights));
    image = converted;
  }

  const double inset = settings.Blur_Illum_Step_In_Dist;
  const Tetragon inner{page.top_left + Point{inset, inset}, page.top_right + Point{-inset, inset},
                       page.bottom_left + Point{inset, -inset}, page.bottom_right + Point{-inset, -inset}};
  // A page that the inset uses up is not judged, and its results stay cleared.
  if (inner.top_right.x - inner.top_left.x <= 1 || inner.bottom_right.y - inner.top_right.y <= 1) return kOk;

  const Size grid = ChooseGrid(inner, image.size(), settings.Blur_Illum_Step_In_Dist);
  Vector<CellSharpness> cells;
  for (int row = 0; row < grid.height; ++row) {
    for (int column = 0; column < grid.width; ++column) {
      cells.push_back(MeasureCellSharpness(settings, image, GetTetragonGridCell(inner, grid, {column, row})));
    }
  }
  TallyCells(settings, cells, results);
  return kOk;
}

}  // namespace yelm
