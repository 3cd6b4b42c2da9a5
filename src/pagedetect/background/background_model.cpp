/*
 * Samples a square in each corner of the image, decides which corners show the backing rather than
 * the page, and merges those into one colour model. CornerJury measures the corners on
 * construction; its selection then filters them by evenness, configured thresholds and mutual
 * agreement, and holds a vote only when they disagree. The accepted histograms are pooled for the
 * typical level, and the accepted windows are visited again for the ranges. If no corner is
 * accepted, all four are pooled and the model is guessed.
 */
#include "pagedetect/background/background_model.h"

#include <algorithm>
#include <bitset>
#include <climits>
#include <cstdlib>

#include "core/settings_reader.h"
#include "pagedetect/background/background_window.h"
#include "pagedetect/side_frame.h"

namespace yelm {
namespace {

constexpr int kCornerCount = 4;
constexpr int kSmallestWindowSide = 8;
// Sets the grid step: at 300 dpi a vote is taken every 15 pixels.
constexpr int kVotesPerInch = 20;

// In the order top-left, top-right, bottom-left, bottom-right.
using CornerSet = std::bitset<kCornerCount>;

struct CornerSample {
  Rect window;
  BackgroundHistograms histograms;
  std::array<MedianAndSpread, 3> levels;
};

constexpr bool IsLeftCorner(int corner) { return corner % 2 == 0; }
constexpr bool IsTopCorner(int corner) { return corner < 2; }

// A box of this size in one corner of `area`.
Rect BoxInCorner(const Rect& area, int corner, Size size) {
  // Rectangles include their right and bottom edges, hence the + 1: with area.right at 99 and a
  // width of 8, the box starts at 92.
  return BoundsOf(size).Shifted(IsLeftCorner(corner) ? area.left : area.right + 1 - size.width,
                                IsTopCorner(corner) ? area.top : area.bottom + 1 - size.height);
}

void WidenOverWindow(ImageView image, const Rect& window, BackgroundColourStats& stats) {
  // Shrinking by the reach keeps each neighbourhood inside the sampled window, so no pixels from
  // outside it widen the ranges.
  const Rect centres = window.Grown(-kWindowReachX, -kWindowReachY);
  for (int y = centres.top; y <= centres.bottom; ++y) {
    for (int x = centres.left; x <= centres.right; ++x) WidenBackgroundRanges(image, {x, y}, stats);
  }
}

class CornerJury {
 public:
  CornerJury(ImageView image, const PageDetectSettings& settings)
      : image_(image),
        settings_(settings),
        limits_(settings.background),
        channels_(std::max(LevelChannels(image), 1)),
        area_(InsideMargins(image.size(), settings.offsets)),
        corners_(kCornerCount) {
    const int side = CornerWindowSide(limits_.stats_bkg_corner_samples);
    for (int corner = 0; corner < kCornerCount; ++corner) {
      Measure(BoxInCorner(area_, corner, {side, side}).ClippedTo(image.bounds()), corners_[corner]);
    }
  }

  const CornerSample& sample(int corner) const { return corners_[corner]; }

  // The looser spread limit is tried only if the strict one leaves no corner, not if the
  // thresholds later empty the set. The vote is the costly step and is skipped when the plausible
  // corners already agree, which an empty set does too. After a vote, the remaining corners must
  // still agree among themselves.
  CornerSet SelectBackgroundCorners() const {
    CornerSet plausible = EvenCorners(limits_.max_corner_sigma1);
    if (plausible.none()) plausible = EvenCorners(limits_.max_corner_sigma2);
    for (int corner = 0; corner < kCornerCount; ++corner) {
      if (!IsWithinThresholds(corners_[corner])) plausible.reset(corner);
    }
    if (AgreeingCorners(plausible) == plausible) return plausible;
    return AgreeingCorners(plausible & ~CornersOnThePage(plausible));
  }

 private:
  using Statistic = int MedianAndSpread::*;
  using Pools = std::array<CornerSet, kCornerCount>;

  struct CornerPair {
    int difference = INT_MIN;
    int first = 0;
    int second = 0;
  };

  // An empty window adds no pixels, and EvenCorners later rejects it.
  void Measure(const Rect& window, CornerSample& sample) const {
    sample.window = window;
    for (int y = window.top; y <= window.bottom; ++y) {
      for (int x = window.left; x <= window.right; ++x) {
        AddPixelToBackgroundHistograms(image_, {x, y}, limits_.max_bkg_gray_diff, sample.histograms);
      }
    }
    for (int channel = 0; channel < channels_; ++channel) sample.levels[channel] = sample.histograms.Summary(channel);
  }

  // Those that are mostly grey and vary little.
  CornerSet EvenCorners(int largest_spread) const {
    CornerSet even;
    for (int corner = 0; corner < kCornerCount; ++corner) {
      const auto& [window, histograms, levels] = corners_[corner];
      // Coloured pixels never reach the histograms, so the count measures how grey the window is.
      // With a minimum of 50 percent, a window of 20 x 20 needs more than 200 counted pixels.
      even[corner] =
          !window.empty() &&
          std::max(histograms.count, histograms.black_count) > limits_.min_corner_perc * window.area() / 100 &&
          std::all_of(levels.begin(), levels.begin() + channels_,
                      [&](MedianAndSpread level) { return level.spread <= largest_spread; });
    }
    return even;
  }

  bool IsWithinThresholds(const CornerSample& sample) const {
    const BackgroundThresholds& thresholds = settings_.work_thresholds();
    for (int channel = 0; channel < channels_; ++channel) {
      const Span allowed = {thresholds.dark[channel], thresholds.bright[channel]};
      if (!allowed.Contains(sample.levels[channel].median)) return false;
    }
    return true;
  }

  // The channel that differs most decides, so two corners are alike only if they are close in each
  // channel.
  int Difference(int first, int second, Statistic statistic) const {
    int largest = 0;
    for (int channel = 0; channel < channels_; ++channel) {
      largest = std::max(
          largest, std::abs(corners_[first].levels[channel].*statistic - corners_[second].levels[channel].*statistic));
    }
    return largest;
  }

  // Adds up all three entries even for a grey image; the channels that were not measured hold the
  // same default in each corner and do not affect a comparison.
  int Roughness(int corner) const {
    int sum = 0;
    for (const MedianAndSpread& level : corners_[corner].levels) sum += std::abs(level.spread);
    return sum;
  }

  // With fewer than two corners in the set the difference stays INT_MIN, which is below any other
  // difference. On a tie the earlier pair is kept.
  CornerPair FindWorstCornerPair(CornerSet set, Statistic statistic) const {
    CornerPair worst;
    for (int first = 0; first < kCornerCount; ++first) {
      for (int second = first + 1; second < kCornerCount; ++second) {
        if (!set[first] || !set[second]) continue;
        const int difference = Difference(first, second, statistic);
        if (difference > worst.difference) worst = {difference, first, second};
      }
    }
    return worst;
  }

  // Removes one corner of the worst pair at a time until the worst difference is within the limit.
  // Of that pair, the corner goes whose removal leaves the others closer together. For medians
  // 200, 202, 150 and 201 the worst pair is the second and third; without the second the worst
  // difference is 51, without the third only 2, so the third goes.
  CornerSet DropDisagreeingCorners(CornerSet set, Statistic statistic, int limit) const {
    const auto worst_without = [&](int corner) {
      return FindWorstCornerPair(CornerSet(set).reset(corner), statistic).difference;
    };
    while (set.count() >= 2) {
      const auto [difference, first, second] = FindWorstCornerPair(set, statistic);
      if (difference <= limit) break;
      // With two corners left, removing either leaves no pair to compare, so the one with the
      // larger total spread goes. Ties drop the second.
      const bool drop_first =
          set.count() == 2 ? Roughness(first) > Roughness(second) : worst_without(first) < worst_without(second);
      set.reset(drop_first ? first : second);
    }
    return set;
  }

  // Spreads are compared only among the corners whose medians already agree.
  CornerSet AgreeingCorners(CornerSet set) const {
    set = DropDisagreeingCorners(set, &MedianAndSpread::median, limits_.max_median_diff);
    return DropDisagreeingCorners(set, &MedianAndSpread::spread, limits_.max_sigma_diff);
  }

  // For each corner, the members of the set that look like it.
  Pools UnpairDisagreeingCorners(CornerSet set) const {
    Pools pools;
    for (int corner = 0; corner < kCornerCount; ++corner) {
      for (int other = 0; other < kCornerCount; ++other) {
        const bool alike = Difference(corner, other, &MedianAndSpread::median) <= limits_.max_median_diff &&
                           Difference(corner, other, &MedianAndSpread::spread) <= limits_.max_sigma_diff;
        // A corner in the set always belongs to its own pool, whatever the limits. Likeness does
        // not carry over: for medians 100, 108 and 116 with a limit of 10, the middle corner's
        // pool has all three, but each outer corner's pool has two.
        pools[corner][other] = set[other] && (alike || other == corner);
      }
    }
    return pools;
  }

  // The windows within an inch of a corner.
  Rect VotingArea(int corner, Size inch) const {
    return BoxInCorner(area_.Grown(-kWindowReachX, -kWindowReachY), corner,
                       {inch.width - kWindowReachX, inch.height - kWindowReachY});
  }

  // A corner gets a vote wherever the surroundings of an unlike corner stop resembling that one and resemble it.
  std::array<int, kCornerCount> CountVotes(CornerSet set, const Pools& pools) const {
    std::array<BackgroundColourStats, kCornerCount> models;
    std::array<WindowLimits, kCornerCount> limits;
    for (int corner = 0; corner < kCornerCount; ++corner) {
      // The typical level comes from the corner's own pixels, while the ranges cover the windows
      // of its whole pool.
      models[corner] = StatsFromHistograms(image_, corners_[corner].histograms);
      for (int other = 0; other < kCornerCount; ++other) {
        if (pools[corner][other]) WidenOverWindow(image_, corners_[other].window, models[corner]);
      }
      limits[corner] = {SelectErrorSumThreshold(settings_, models[corner], image_.bits()),
                        settings_.window.bright_window};
    }

    const Size inch = {std::min(image_.x_dpi(), kLargestSetting), std::min(image_.y_dpi(), kLargestSetting)};
    std::array<int, kCornerCount> votes{};
    for (int corner = 0; corner < kCornerCount; ++corner) {
      if (!set[corner]) continue;
      const CornerSet rivals = set & ~pools[corner];
      const Rect area = VotingArea(corner, inch);
      // The step is at least 1, or a resolution below 20 dpi would keep the loop from advancing.
      for (int y = area.top; y <= area.bottom; y += std::max(inch.height / kVotesPerInch, 1)) {
        for (int x = area.left; x <= area.right; x += std::max(inch.width / kVotesPerInch, 1)) {
          const auto resembles = [&](int model) {
            return IsBackgroundWindow(image_, {x, y}, models[model], limits[model]);
          };
          // Centres too close to the edge or outside the image count as resembling, so on an image
          // smaller than an inch they cast no votes.
          if (resembles(corner)) continue;
          // One position can give a vote to several rivals.
          for (int rival = 0; rival < kCornerCount; ++rival) votes[rival] += rivals[rival] && resembles(rival) ? 1 : 0;
        }
      }
    }
    return votes;
  }

  // What lies inwards of the other corners is the page, so a clear winner of the vote is not backing.
  CornerSet CornersOnThePage(CornerSet set) const {
    const Pools pools = UnpairDisagreeingCorners(set);
    const std::array<int, kCornerCount> votes = CountVotes(set, pools);
    const auto winner = std::ranges::max_element(votes) - votes.begin();
    if (votes[winner] <= limits_.min_bkg_votes) return {};
    int runner_up = -1;
    for (int corner = 0; corner < kCornerCount; ++corner) {
      if (set[corner] && !pools[winner][corner] && votes[corner] <= limits_.min_bkg_votes) {
        runner_up = std::max(runner_up, votes[corner]);
      }
    }
    return runner_up >= 0 && votes[winner] - runner_up > limits_.min_bkg_vote_diff ? pools[winner] : CornerSet();
  }

  ImageView image_;
  const PageDetectSettings& settings_;
  const BackgroundModelSettings& limits_;
  int channels_;
  Rect area_;  // inside the margins
  Vector<CornerSample> corners_;
};

BackgroundColourStats GuessBackground(const BackgroundHistograms& all_corners, bool is_edge_map,
                                      const PageDetectSettings& settings) {
  if (settings.use_image == WorkImage::kEdgeMap) return SetUniformBackgroundStats(kWhite);
  const BackgroundThresholds& thresholds = is_edge_map ? settings.background.diff_image : settings.background.original;
  if (thresholds.white != BackgroundThresholds::kUndecided) return SetBackgroundModelFromThresholds(thresholds);
  // Only bitonal images have a black count, so for others a single counted pixel is enough for
  // white. A tie, including no pixels at all, gives black.
  return SetUniformBackgroundStats(all_corners.count > all_corners.black_count ? kWhite : kBlack);
}

}  // namespace

// Counts the centres whose neighbourhood fits in the square. With reaches of 3 and 1, a side of 14
// has 8 x 12 = 96 centres and a side of 15 has 9 x 13 = 117, so 100 samples need 15. The product
// is taken in 64 bits to avoid overflow.
int CornerWindowSide(int stats_bkg_corner_samples) {
  int side = kSmallestWindowSide;
  while (int64_t{side - 2 * kWindowReachX} * (side - 2 * kWindowReachY) < stats_bkg_corner_samples) ++side;
  return side;
}

BackgroundColourStats BuildBackgroundColourModel(ImageView image, bool is_edge_map,
                                                 const PageDetectSettings& settings) {
  const CornerJury jury(image, settings);
  const CornerSet accepted = jury.SelectBackgroundCorners();
  BackgroundHistograms pooled;
  for (int corner = 0; corner < kCornerCount; ++corner) {
    if (accepted[corner] || accepted.none()) pooled.Add(jury.sample(corner).histograms);
  }
  if (accepted.none()) return GuessBackground(pooled, is_edge_map, settings);

  BackgroundColourStats model = StatsFromHistograms(image, pooled);
  // Here the variation is described by the ranges alone, which the loop below fills in.
  for (BackgroundChannelStats& channel : model.channels) channel.hist_spread = 0;
  for (int corner = 0; corner < kCornerCount; ++corner) {
    if (accepted[corner]) WidenOverWindow(image, jury.sample(corner).window, model);
  }
  return model;
}

}  // namespace yelm
