#include "zones/cards/card_band.h"

#include <cmath>

#include "core/arithmetic.h"
#include "imaging/color/conversions.h"
#include "imaging/profile_extremes.h"
#include "imaging/smoothing.h"
#include "records/index_image.h"

namespace yelm {
namespace {

constexpr double kAngleStep = 0.05;  // degrees
constexpr int kAngleSteps = 20;      // to either side
constexpr int kSpareRows = 10;
constexpr int kEdgeCandidates = 3;
constexpr int kContrastReach = 2;  // pixels

double SlopeAt(int step) { return std::tan(step * kAngleStep / kDegreesPerRadian); }

bool IsMarked(const CardZone& zone, int x, int y) {
  return !zone.image.is_bitonal() && zone.marks.row(y)[x] == kGraphicLineLabel;
}

int DarknessAt(ImageView image, int x, int y) {
  if (image.is_gray()) return kWhite - image.row(y)[x];
  if (image.is_bitonal()) return IsBlack(image.row(y), x) ? 1 : 0;
  return kWhite * kLuminanceWeights.total() - kLuminanceWeights.SumOf(image.pixel(x, y));
}

struct EdgeProfiles {
  Vector<int> tops;
  Vector<int> bottoms;
};

// Entry `margin` belongs to the zone's first row at its first column.
EdgeProfiles ComputeSlantedRowProfiles(const CardZone& zone, double slope, int margin) {
  const ImageView image = zone.image;
  Vector<int> tops(image.height() + 2 * margin);
  Vector<int> bottoms(tops.size());
  const int least_step = image.is_bitonal() ? 0 : INT_MIN;
  for (int y = 2; y <= image.height() - 4; ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (IsMarked(zone, x, y) || IsMarked(zone, x, y + 1)) continue;
      const int darkening = DarknessAt(image, x, y + 1) - DarknessAt(image, x, y);
      const auto index = static_cast<int>(margin + 0.5 + y - x * slope);
      tops[index] += std::max(darkening, least_step);
      bottoms[index] += std::max(-darkening, least_step);
    }
  }
  return {SmoothIntsMovingAverage(tops, 1), SmoothIntsMovingAverage(bottoms, 1)};
}

// The highest peaks from the outer row to the inner one that lie apart, each moved outwards to half its height.
Vector<ProfileExtreme> FindEdges(const Vector<int>& profile, int outer, int inner, int inwards, int spacing) {
  Vector<ProfileExtreme> edges;
  const auto is_apart = [&](int row) {
    return std::ranges::all_of(edges, [&](ProfileExtreme edge) { return std::abs(row - edge.index) > spacing; });
  };
  while (Count(edges) < kEdgeCandidates) {
    ProfileExtreme peak{INT_MIN, -1};
    for (int row = outer; row != inner + inwards; row += inwards) {
      if (profile[row] > peak.value && is_apart(row)) peak = {profile[row], row};
    }
    if (peak.index < 0) break;
    while (peak.index != outer && profile[peak.index - inwards] >= peak.value / 2 && is_apart(peak.index - inwards)) {
      peak.index -= inwards;
    }
    edges.push_back(peak);
  }
  return edges;
}

double HeightLikeness(int height, int expected) {
  if (expected <= 0) return 1;
  const double ratio = static_cast<double>(height) / expected;
  return height >= expected ? 2 - ratio : ratio;
}

}  // namespace

CardBand FindCardNumberBand(const CardZone& zone, int expected_height) {
  const auto [width, height] = zone.image.size();
  const int margin = TruncToInt(SlopeAt(kAngleSteps) * width) + kSpareRows;
  CardBand best{0, {0, height - 1}};
  double best_score = -HUGE_VAL;
  for (int step = -kAngleSteps; step <= kAngleSteps; ++step) {
    const double slope = SlopeAt(step);
    const EdgeProfiles profiles = ComputeSlantedRowProfiles(zone, slope, margin);
    const int rise = TruncToInt(slope * width);
    const Span covered{margin - std::max(rise, 0), margin + height - 1 - std::min(rise, 0)};
    const int middle = (covered.first + covered.last) / 2;
    const Vector<ProfileExtreme> tops = FindEdges(profiles.tops, covered.first, middle, 1, height / 10);
    for (const ProfileExtreme bottom : FindEdges(profiles.bottoms, covered.last, middle + 1, -1, height / 10)) {
      for (const ProfileExtreme top : tops) {
        const Span rows{top.index - margin, bottom.index - margin};
        const double score = (bottom.value + top.value) * HeightLikeness(rows.length(), expected_height);
        if (score <= best_score) continue;
        best_score = score;
        best = {slope, rows};
      }
    }
  }
  return best;
}

Vector<int> ComputeSlantedColumnProfile(const CardZone& zone, const CardBand& band) {
  Vector<int> profile(zone.image.width());
  for (int x = 2; x <= zone.image.width() - 4; ++x) {
    const double drop = x * band.slope;
    const Span rows = Span{TruncToInt(band.rows.first + drop), TruncToInt(band.rows.last + drop)}.ClippedTo(
        zone.image.bounds().rows());
    for (int y = rows.first; y <= rows.last; ++y) profile[x] += IsMarked(zone, x, y) ? 0 : DarknessAt(zone.image, x, y);
  }
  return SmoothIntsMovingAverage(profile, 1);
}

Image LocalContrastImage(ImageView gray) {
  Image contrast = CreateImageLike(gray);
  for (int y = 0; y < gray.height(); ++y) {
    for (int x = 0; x < gray.width(); ++x) {
      const Rect around = Rect{x, y, x, y}.Grown(kContrastReach, kContrastReach).ClippedTo(gray.bounds());
      int largest = 0;
      for (int row = around.top; row <= around.bottom; ++row) {
        for (const uint8_t level : ByteSpan(gray.pixel(around.left, row), around.width())) {
          largest = std::max(largest, std::abs(level - gray.row(y)[x]));
        }
      }
      contrast.row(y)[x] = static_cast<uint8_t>(kWhite - largest);
    }
  }
  return contrast;
}

}  // namespace yelm
