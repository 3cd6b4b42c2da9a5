/*
 * Finds the angle of the content by projecting block edges along candidate directions and taking
 * the one where they pile up most. EstimateSkewByProjection starts from the top side of the
 * shrunken page, collects the edges and hands them to AngleSearch if there are enough. The search
 * scores candidates half a degree apart, then tenths around the two best, and refines the winner
 * with a parabola. The scores stay in one array, which both passes fill and the confidence reads
 * at the end.
 */
#include "pagedetect/skew/content_skew.h"

#include <algorithm>
#include <cmath>

#include "core/arithmetic.h"
#include "imaging/geometry/tetragon.h"
#include "pagedetect/skew/block_edges.h"

namespace yelm {
namespace {

constexpr int kInsetAt300Dpi = 98;
constexpr int kLeastBitonalInset = 4;
constexpr int kFewestEdges = 100;

// Candidates are numbered in tenths of a degree; kMiddle is the page's own angle.
constexpr int kMiddle = 200;
constexpr int kCandidateCount = 2 * kMiddle + 1;
constexpr int kCandidatesPerDegree = 10;
constexpr int kCoarsePitch = 5;
// Keeps slopes below 1, the limit of ComputeProjectionEnergy, with room for the neighbour one
// candidate further that PeakOffset asks for.
constexpr double kSteepestDegrees = 44;

// Lower than any sum of squares, so a skipped candidate cannot beat a computed one.
constexpr int64_t kNotComputed = -1;
using Energies = std::array<int64_t, kCandidateCount>;

struct ContentSkew {
  double degrees = 0;
  int confidence = 0;
};

// The sum of squares of the profile, which is largest when many edges fall into few bins.
int64_t ComputeProjectionEnergy(const Vector<PixelPoint>& edges, double slope, int length, int breadth) {
  // Also turns away a NaN slope. Below 1, a shift lies between 0 and twice the length, which keeps
  // the index inside the bins.
  if (!(std::abs(slope) < 1)) return 0;
  Vector<int> shifts(length + 1);
  for (int along = 0; along <= length; ++along) shifts[along] = length + RoundToInt(along * slope);
  Vector<int> bins(2 * static_cast<size_t>(length + breadth + 1));
  for (const PixelPoint edge : edges) ++bins[shifts[edge.x] + edge.y];
  // A hundred edges in one bin give 10000, but spread evenly over ten bins just 1000.
  int64_t energy = 0;
  for (const int64_t count : bins) energy += Square(count);
  return energy;
}

// The highest energy beyond the valleys on either side of the peak.
int64_t RivalEnergy(const Energies& energies, int peak) {
  const Span candidates = {0, kCandidateCount - 1};
  int64_t rival = std::ranges::min(energies);
  for (const int direction : {1, -1}) {
    // Starts a full degree away, so that the flank of the peak itself is not taken for a rival.
    int index = peak + direction * kCandidatesPerDegree;
    if (index <= candidates.first || index >= candidates.last) continue;
    while (candidates.Contains(index) && energies[index] <= energies[index - direction]) index += direction;
    for (; candidates.Contains(index); index += direction) rival = std::max(rival, energies[index]);
  }
  return rival;
}

class AngleSearch {
 public:
  AngleSearch(const BlockEdges& edges, double page_degrees) : edges_(edges), page_degrees_(page_degrees) {
    energies_.fill(kNotComputed);
  }

  ContentSkew SearchProjectionAngle() {
    // Cuts off candidates steeper than 44 degrees: for a page at 30 degrees the range is 60 to
    // 400, that is 44 down to 10 degrees.
    const Span range = Span{kMiddle + TruncToInt((page_degrees_ - kSteepestDegrees) * kCandidatesPerDegree),
                            kMiddle + TruncToInt((page_degrees_ + kSteepestDegrees) * kCandidatesPerDegree)}
                           .ClippedTo({0, kCandidateCount - 1});
    if (range.empty()) return {page_degrees_, 0};
    Compute(range, kCoarsePitch);
    const int best = Strongest(range);
    const int second = Strongest(range, best);
    // The coarse pass can misjudge which peak is higher, so the fine one covers both leaders and
    // what lies between: 190 and 200 give 185 to 205.
    const Span fine =
        Span{std::min(best, second) - kCoarsePitch, std::max(best, second) + kCoarsePitch}.ClippedTo(range);
    Compute(fine, 1);
    const int peak = Strongest(fine);
    return {DegreesOf(peak + PeakOffset(peak)), Confidence(peak)};
  }

 private:
  // Higher numbers mean smaller angles: on a level page, candidate 215 is -1.5 degrees.
  double DegreesOf(double candidate) const { return page_degrees_ - (candidate - kMiddle) / kCandidatesPerDegree; }

  int64_t EnergyOf(int candidate) const {
    const double slope = std::tan(DegreesOf(candidate) * kPi / 180);
    const auto [columns, rows] = edges_.grid;
    // A horizontal line moves by `slope` for each block along it, and taking that off puts its
    // edges into one bin. A line at right angles to it drifts the other way, hence the opposite
    // sign.
    return ComputeProjectionEnergy(edges_.horizontal, -slope, columns, rows) +
           ComputeProjectionEnergy(edges_.vertical, slope, rows, columns);
  }

  void Compute(Span range, int pitch) {
    for (int candidate = range.first; candidate <= range.last; candidate += pitch) {
      if (energies_[candidate] == kNotComputed) energies_[candidate] = EnergyOf(candidate);
    }
  }

  int Strongest(Span range, int excluded = -1) const {
    // Holding `excluded` means that nothing is found yet, and it is also the result when the range
    // has no other candidate.
    int strongest = excluded;
    for (int candidate = range.first; candidate <= range.last; ++candidate) {
      if (candidate == excluded) continue;
      if (strongest == excluded || energies_[candidate] > energies_[strongest]) strongest = candidate;
    }
    return strongest;
  }

  // To the top of a parabola. At the end of the range the energy may still be rising, and that top be anywhere.
  double PeakOffset(int peak) const {
    // The neighbours bypass the array, since those of candidates 0 and 400 lie outside it.
    // Energies of 80, 100 and 90 give a curvature of -30 and an offset of 0.17, towards the
    // stronger side.
    const int64_t before = EnergyOf(peak - 1);
    const int64_t after = EnergyOf(peak + 1);
    const int64_t curvature = before + after - 2 * energies_[peak];
    if (curvature == 0) return 0;
    return std::clamp(static_cast<double>(before - after) * 0.5 / static_cast<double>(curvature), -1.0, 1.0);
  }

  // Full once the peak is three times its rival.
  int Confidence(int peak) const {
    const int64_t energy = energies_[peak];
    if (energy < 1) return 0;
    // An energy of 900 gives 50 against a rival of 600, and 100 against one of 300.
    return static_cast<int>(std::min<int64_t>(100, (energy - RivalEnergy(energies_, peak)) * 150 / energy));
  }

  const BlockEdges& edges_;
  double page_degrees_;
  Energies energies_;
};

}  // namespace

void EstimateSkewByProjection(ImageView image, int thr_alt_edge, const Tetragon& page, RotatedRect& rect) {
  // Follows the resolution: about 65 pixels at 200 dpi.
  const int inset = std::max(MulDiv(image.x_dpi(), kInsetAt300Dpi, 300), image.is_bitonal() ? kLeastBitonalInset : 0);
  Tetragon area = page;
  ShrinkTetragon(area, inset);
  const Point top = area.top_right - area.top_left;
  ContentSkew skew = {std::atan2(top.y, top.x) * 180 / kPi, 0};

  const BlockEdges edges = CollectBlockEdges(image, area, inset, thr_alt_edge);
  if (std::max(Count(edges.horizontal), Count(edges.vertical)) >= kFewestEdges) {
    skew = AngleSearch(edges, skew.degrees).SearchProjectionAngle();
  }
  rect.AltAngle = skew.degrees;
  rect.alt_angle_confidence = skew.confidence;
}

}  // namespace yelm
