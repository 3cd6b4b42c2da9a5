#include "readers/line/band_binarization.h"

#include "binarize/thresholding/page_binarizer.h"
#include "imaging/smoothing.h"
#include "imaging/turning/quarter_turns.h"
#include "readers/line/code_line.h"

namespace yelm {
namespace {

constexpr int kWindowReach = 5;    // columns to either side
constexpr int kDarkestPaper = 32;  // below it lies the scanner's backing
// A window as far as this from a column holds none of it.
constexpr int kClearOfColumn = kWindowReach + 1;
// Light that falls by more than a twelfth across a column, from the windows on one side to those on the other, is a
// step: a document's edge or a shadow's. The steps that the moving average turns into bars of ink fall by a fifth, or
// by a ninth where a document's edge on a light backing lies in a shadow; shading mostly falls by a twentieth over the
// average's reach, and where it falls faster the columns follow it as closely as the average does.
constexpr int kStepLightTwelfths = 11;  // the darker side's light in twelfths of the brighter side's, below
// A sharp step keeps its sides apart at each of the columns whose windows clear of them lie on either side of it,
// about twice `kClearOfColumn`. A texture printed under a line, such as a cheque's security print, may keep them apart
// by chance for a few columns at a time: up to two thirds of that, however little its light falls.
constexpr int kLeastStepColumns = 2 * kClearOfColumn * 3 / 4;

// The levels of some columns of a band.
class ColumnLevels {
 public:
  explicit ColumnLevels(ImageView band) : band_(band) {}

  void Add(Span columns, int weight = 1) {
    for (int y = 0; y < band_.height(); ++y) {
      for (int x = columns.first; x <= columns.last; ++x) counts_[band_.row(y)[x]] += weight;
    }
    total_ += weight * columns.length() * band_.height();
  }
  int MostFrequent(int darkest = 0) const {
    return static_cast<int>(std::max_element(counts_.begin() + darkest, counts_.end()) - counts_.begin());
  }
  // The most frequent value, and that of the brighter half: the paper's level wherever ink covers less than half of
  // the columns, since only paper then fills the brighter half. The lowest value wins a tie in both.
  std::pair<int, int> MostFrequentAllAndInBrighterHalf() const {
    int most = 0;
    int most_count = -1;
    int in_brighter_half = 0;
    bool half_reached = false;
    for (int value = 255, brighter = 0; value >= 0; --value) {
      brighter += counts_[value];
      if (counts_[value] >= most_count) {
        most_count = counts_[value];
        most = value;
      }
      if (!half_reached && 2 * brighter >= total_) {
        half_reached = true;
        in_brighter_half = most;
      }
    }
    return {most, half_reached ? in_brighter_half : most};
  }
  int MostFrequentInBrighterHalf() const { return MostFrequentAllAndInBrighterHalf().second; }

 private:
  ImageView band_;
  std::array<int, 256> counts_{};
  int total_ = 0;
};

// For each position along the band, of the window of columns about it.
struct WindowLevels {
  Vector<int> commonest;  // what the flattening divides by
  Vector<int> paper;      // out of the ink's reach, where the paper's light steps
};

WindowLevels WindowLevelsAlong(ImageView band) {
  const int last = band.width() - 1 - kWindowReach;
  WindowLevels levels{Vector<int>(band.width()), Vector<int>(band.width())};
  ColumnLevels window(band);
  window.Add({0, 2 * kWindowReach - 1});
  for (int x = kWindowReach; x <= last; ++x) {
    window.Add({x + kWindowReach, x + kWindowReach});
    std::tie(levels.commonest[x], levels.paper[x]) = window.MostFrequentAllAndInBrighterHalf();
    window.Add({x - kWindowReach, x - kWindowReach}, -1);
  }
  for (Vector<int>* along : {&levels.commonest, &levels.paper}) {
    std::fill_n(along->begin(), kWindowReach, (*along)[kWindowReach]);
    std::fill_n(along->rbegin(), kWindowReach, (*along)[last]);
  }
  return levels;
}

// Whether the paper's light steps at column x: the windows clear of it on either side, out to `reach`, keep apart
// (every level of one side above every level of the other), and the darker side has little enough light.
bool StepsAt(std::span<const int> paper, std::span<const int64_t> sum_before, int x, int reach) {
  const Span limits{0, Count(paper) - 1};
  const Span sides[] = {Span{x - reach, x - kClearOfColumn}.ClippedTo(limits),
                        Span{x + kClearOfColumn, x + reach}.ClippedTo(limits)};
  if (sides[0].empty() || sides[1].empty()) return false;
  const auto range = [&](Span side) { return std::ranges::minmax(paper.subspan(side.first, side.length())); };
  const auto [least_before, most_before] = range(sides[0]);
  const auto [least_after, most_after] = range(sides[1]);
  if (least_before <= most_after && least_after <= most_before) return false;
  const auto light = [&](Span side, Span other) {
    return (sum_before[side.last + 1] - sum_before[side.first]) * other.length();
  };
  const bool darker_after = least_before > most_after;
  const Span darker = sides[darker_after ? 1 : 0];
  const Span brighter = sides[darker_after ? 0 : 1];
  return 12 * light(darker, brighter) < kStepLightTwelfths * light(brighter, darker);
}

// The columns of the steps in the paper's light, each with the windows that hold its columns.
Vector<Span> StepsAlong(std::span<const int> paper, int reach) {
  const int width = Count(paper);
  Vector<int64_t> sum_before(width + 1);
  for (int x = 0; x < width; ++x) sum_before[x + 1] = sum_before[x] + paper[x];
  Vector<Span> steps;
  for (int x = 0; x < width;) {
    int end = x;
    while (end < width && StepsAt(paper, sum_before, end, reach)) ++end;
    if (end - x >= kLeastStepColumns) {
      const Span step = Span{x - kWindowReach, end - 1 + kWindowReach}.ClippedTo({0, width - 1});
      if (!steps.empty() && steps.back().last + 1 >= step.first) {
        steps.back().last = step.last;
      } else {
        steps.push_back(step);
      }
    }
    x = end + 1;
  }
  return steps;
}

// Where the paper's light steps, the moving average would carry one side's level onto the other. So a position's
// average stops short of a step, and the step's own columns take their own paper level, kept within the levels of the
// windows there (ink that fills a column would otherwise take the column's level and vanish).
void FollowSteps(ImageView band, const WindowLevels& windows, std::span<const Span> steps, int reach,
                 Vector<int>& levels) {
  const std::span<const int> commonest = windows.commonest;
  const std::span<const int> paper = windows.paper;
  const int width = band.width();
  Vector<int64_t> sum_before(width + 1);
  for (int x = 0; x < width; ++x) sum_before[x + 1] = sum_before[x] + commonest[x];
  for (int i = 0; i <= Count(steps); ++i) {
    const Span between{i == 0 ? 0 : steps[i - 1].last + 1, i == Count(steps) ? width - 1 : steps[i].first - 1};
    for (int x = between.first; x <= between.last; ++x) {
      const int own_reach = std::min({reach, x, width - 1 - x});
      const Span window = Span{x - own_reach, x + own_reach}.ClippedTo(between);
      if (window.length() == 2 * own_reach + 1) continue;
      const int64_t sum = sum_before[window.last + 1] - sum_before[window.first];
      levels[x] = static_cast<int>((sum + window.length() / 2) / window.length());
    }
  }
  for (const Span step : steps) {
    const auto [least, most] = std::ranges::minmax(paper.subspan(step.first, step.length()));
    for (int x = step.first; x <= step.last; ++x) {
      ColumnLevels column(band);
      column.Add({x, x});
      levels[x] = std::clamp(column.MostFrequentInBrighterHalf(), least, most);
    }
  }
}

// The level of the paper about each column, which the moving average follows unless the light steps. A band that
// crosses a document's edge may run onto the scanner's backing: that is no paper, and brightening it would binarise
// its noise as specks among which the reader finds characters, so it keeps the paper's level and stays dark.
Vector<int> PaperLevelsAlong(ImageView band, int paper, int darkest_paper) {
  const int reach = band.height() / 4;
  const WindowLevels windows = WindowLevelsAlong(band);
  Vector<int> levels = SmoothIntsMovingAverage(windows.commonest, reach);
  const Vector<Span> steps = StepsAlong(windows.paper, reach);
  if (steps.empty()) return levels;
  FollowSteps(band, windows, steps, reach, levels);
  for (int& level : levels) {
    if (level < darkest_paper) level = paper;
  }
  return levels;
}

// Gives the paper everywhere the level that it has in the middle half of the band, which lies along x: each column is
// divided by the level of the paper about it, which follows shading smoothly and a step in the light column by column.
void FlattenPaper(MutableImageView band, int darkest_paper) {
  if (band.width() <= 2 * kWindowReach) return;
  ColumnLevels middle(band);
  middle.Add({band.width() / 4, MulDiv(band.width(), 3, 4) - 1});
  const int paper = middle.MostFrequent(darkest_paper);
  const Vector<int> local_paper = PaperLevelsAlong(band, paper, darkest_paper);
  for (int y = 0; y < band.height(); ++y) {
    uint8_t* row = band.row(y);
    for (int x = 0; x < band.width(); ++x) row[x] = ClampToByte(row[x] * paper / std::max(local_paper[x], 1));
  }
}

}  // namespace

Result<Image> BinarizeLineImage(ImageView band, Turn turn) {
  YELM_ASSIGN(BinarizerSetup setup, LoadBinarizerSetup(AttributeStore()));
  setup.binarize.Enhance_Binarization = true;
  setup.binarize.specks.DotMatrixCheck = false;

  YELM_ASSIGN(Image gray, ConvertImageToGray(band, kLuminanceWeights));
  if (gray.width() >= gray.height()) {
    FlattenPaper(gray, kDarkestPaper);
  } else {
    Image lying = RotateQuarterAndFlip(gray);
    FlattenPaper(lying, kBlack);
    gray = RotateQuarterAndFlip(lying);
  }
  const Result<BinarizedPage> binarized = BinarizePageImage(setup, gray, {ImageCorners(gray.size())});
  if (!binarized.ok()) return MapModuleErrorCode(binarized.status());
  return RotateImageQuarterTurns(binarized->bitonal, turn);
}

}  // namespace yelm
