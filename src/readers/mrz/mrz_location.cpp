#include "readers/mrz/mrz_location.h"

#include <cmath>
#include <numeric>

namespace yelm {
namespace {

constexpr int kDirectionBins = 1800;  // tenths of a degree
constexpr int kDirectionWindow = 11;
constexpr int kMaxProfileReach = 15;  // pixels over which a centre counts to either side
constexpr int kMinPeakHeight = 11;
constexpr int kFillerWeight = 5;

// What a further line must be like, relative to the size of the best line's characters.
struct NeighbourRule {
  double max_distance;
  int max_size_percent;
};
constexpr NeighbourRule kNeighbourRules[] = {{4, 150}, {3.5, 133}};
constexpr int kMinNeighbourSizePercent = 80;

// The direction in which most pairs of boxes lie, from -90 to 90.
double DominantDegrees(const CandidateBoxes& boxes) {
  Vector<int64_t> pairs(kDirectionBins + kDirectionWindow - 1);
  for (int i = 0; i < Count(boxes); ++i) {
    for (int j = i + 1; j < Count(boxes); ++j) {
      const Point run = ToPoint(boxes[i].centre()) - ToPoint(boxes[j].centre());
      ++pairs[TruncToInt(std::atan2(run.y, run.x) * 180 / kPi * 10 + kDirectionBins) % kDirectionBins];
    }
  }
  std::copy_n(pairs.begin(), kDirectionWindow - 1, pairs.begin() + kDirectionBins);

  int64_t best_sum = 0;
  double degrees = 0;
  for (int first = 0; first < kDirectionBins; ++first) {
    int64_t sum = 0;
    int64_t moment = 0;
    for (int bin = first; bin < first + kDirectionWindow; ++bin) {
      sum += pairs[bin];
      moment += bin * pairs[bin];
    }
    if (sum <= best_sum) continue;
    best_sum = sum;
    degrees = static_cast<double>(moment) / static_cast<double>(sum) / 10;
  }
  return degrees > 90 ? degrees - 180 : degrees;
}

CodeLine DirectionOf(const CandidateBoxes& boxes) {
  const double degrees = DominantDegrees(boxes);
  const double tangent = std::tan(degrees * kPi / 180);
  return std::abs(degrees) <= 45 ? CodeLine{Axis::kHorizontal, tangent} : CodeLine{Axis::kVertical, 1 / tangent};
}

// How many centres lie near each line of that direction; a line's bin is its offset plus `shift`.
Vector<int> ProfileAcross(const CodeLine& direction, const CandidateBoxes& boxes, Size page, int shift) {
  Vector<int> profile(size_t{10} + page.width + page.height + std::max(page.width, page.height));
  // The lines of a small zone, such as a card's at 200 dpi, would otherwise run into each other.
  const int reach = std::min(kMaxProfileReach, MedianSizeOf(boxes) * 2 / 3);
  const Span filled{reach, Count(profile) - 1 - reach};
  for (const CandidateBox& box : boxes) {
    const int bin = TruncToInt(direction.Across(ToPoint(Reframed(direction.axis, box.centre())))) + shift;
    const Span near = Span{bin - reach, bin + reach}.ClippedTo(filled);
    for (int i = near.first; i <= near.last; ++i) ++profile[i];
  }
  return profile;
}

// The centres of gravity of the stretches between empty bins, the highest first.
Vector<int> PeaksOf(const Vector<int>& profile) {
  struct Peak {
    int height = 0;
    int centre = 0;
  };
  Vector<Peak> peaks;
  for (int bin = 0; bin < Count(profile); ++bin) {
    int height = 0;
    int64_t total = 0;
    int64_t moment = 0;
    for (; bin < Count(profile) && profile[bin] > 0; ++bin) {
      height = std::max(height, profile[bin]);
      total += profile[bin];
      moment += int64_t{bin} * profile[bin];
    }
    if (height >= kMinPeakHeight) peaks.push_back({height, static_cast<int>((moment + total / 2) / total)});
  }
  StableSort(peaks, [](Peak a, Peak b) { return a.height > b.height; });
  Vector<int> centres;
  for (const Peak peak : peaks) centres.push_back(peak.centre);
  return centres;
}

// The nearest line of a similar size beyond those of the zone; of two, the one with the smaller offset.
const MrzLine* FindNeighbour(const Vector<MrzLine>& lines, const Vector<MrzLine>& zone, const NeighbourRule& rule) {
  const double size = zone.front().members.mean_size;
  const auto [lowest, highest] = std::ranges::minmax_element(zone, {}, [](const MrzLine& l) { return l.line.offset; });
  const MrzLine* nearest = nullptr;
  std::pair<double, double> nearest_rank;
  for (const MrzLine& other : lines) {
    const double distance = std::max(lowest->line.offset - other.line.offset, other.line.offset - highest->line.offset);
    const int other_size = ToPixel(other.members.mean_size);
    if (distance < 1 || distance >= TruncToInt(rule.max_distance * size)) continue;
    if (other_size < kMinNeighbourSizePercent * size / 100 || other_size > size * rule.max_size_percent / 100) continue;
    const std::pair rank(distance, other.line.offset);
    if (nearest != nullptr && rank >= nearest_rank) continue;
    nearest = &other;
    nearest_rank = rank;
  }
  return nearest;
}

}  // namespace

Vector<MrzLine> LocateMrzLines(Size page, const MrzCandidates& candidates, int min_characters) {
  const CodeLine direction = DirectionOf(candidates.characters);
  const int shift = Reframed(direction.axis, page).width;
  const double max_distance = 3 * LineToleranceOf(candidates.characters);

  Vector<MrzLine> lines;
  Vector<MrzLine> zone;
  int best_score = 0;
  for (const int peak : PeaksOf(ProfileAcross(direction, candidates.characters, page, shift))) {
    const CodeLine line{direction.axis, direction.slope, static_cast<double>(peak - shift)};
    lines.push_back({line, SelectLineCandidates(candidates.characters, line, max_distance, min_characters)});
    const int fillers = SelectLineCandidates(candidates.fillers, line, max_distance, min_characters).count();
    const int score = lines.back().members.count() + kFillerWeight * fillers;
    if (score <= best_score) continue;
    best_score = score;
    zone = {lines.back()};
  }
  if (zone.empty() || zone.front().members.count() < min_characters) return {};

  for (const NeighbourRule& rule : kNeighbourRules) {
    const MrzLine* neighbour = FindNeighbour(lines, zone, rule);
    if (neighbour == nullptr) break;
    zone.push_back(*neighbour);
  }
  return zone;
}

}  // namespace yelm
