/*
 * Finds the lines that may be one side of a cheque by a Hough transform over a reduced edge map.
 * Pixels with black close by are collected in a frame that runs along the side, so steep and flat
 * sides share the same code, and they vote for an offset at each angle. The strongest peak and the
 * clear, nearly parallel ones beside it form the first result. Their strokes are then whitened and
 * the angles below and above are searched again, with the first line's votes setting the limit.
 */
#include "readers/cheque_outline/side_search.h"

#include <cmath>

#include "imaging/bitonal/black_counts.h"
#include "imaging/drawing/ink.h"
#include "imaging/drawing/strokes.h"

namespace yelm {
namespace {

constexpr int kStrokeMargin = 1;  // pixels by which an edge may stray from its line
constexpr int kOtherAnglePercent = 50;
constexpr int kSpareBins = 10;

Axis AxisOf(Side side) { return IsVertical(side) ? Axis::kVertical : Axis::kHorizontal; }
double SlopeOf(double degrees) { return std::tan(degrees * kPi / 180); }

// In the frame of `axis`.
Vector<PixelPoint> VotingPixels(ImageView edges, std::span<const Span> rows, Axis axis, int margin) {
  const PixelPoint across = Reframed(axis, PixelPoint{0, 1});
  Vector<PixelPoint> pixels;
  // Only the direction across the line is narrowed by the margin, which keeps the probes below
  // inside the map.
  for (int y = across.y * margin; y < edges.height() - across.y * (margin + 1); ++y) {
    for (int x = rows[y].first + across.x * margin; x < rows[y].last - across.x * (margin + 1); ++x) {
      bool near_black = false;
      // The pixel itself need not be black. However many black ones lie near, it gives one entry,
      // so a thick stroke does not count double at one position.
      for (int k = -margin; k <= margin; ++k) near_black |= IsBlack(edges.row(y + k * across.y), x + k * across.x);
      if (near_black) pixels.push_back(Reframed(axis, PixelPoint{x, y}));
    }
  }
  return pixels;
}

// A pixel votes for the two offsets that it lies between.
Result<Vector<int>> VotesFor(std::span<const PixelPoint> pixels, double slope, OffsetBins bins) {
  Vector<int> votes(bins.count);
  for (const auto [along, across] : pixels) {
    // With a slope of 0.5 and a base of -10, the pixel (50, 40) gives 40 - 25 + 10 = 25 and votes
    // for bins 25 and 26.
    const int bin = TruncToInt(across - slope * along - bins.base);
    // The last bin is refused as well, because the vote also goes to the one after.
    if (bin < 0 || bin >= bins.count - 1) return kDegenerate;
    ++votes[bin];
    ++votes[bin + 1];
  }
  return votes;
}

// Holds one accumulator per angle, so that peaks can be looked for repeatedly without new votes.
// `Run` refills them on each call. The parameters and the area are kept by reference and must
// outlive the search.
class HoughSideSearch {
 public:
  HoughSideSearch(const LineReaderParams& params, Size map, const SideSearchArea& area)
      : params_(params), area_(area), axis_(AxisOf(area.side)) {
    const int length = Reframed(axis_, map).width;
    // For a length of 1000 pixels this is about 0.029 degrees.
    step_degrees_ = std::atan(1.0 / length) * 180 / kPi / 2;
    // The offset of a pixel at the far end of the first row, the lowest that a slope can produce.
    // A length of 1001 and a slope of 0.05 give about -50, and the spare bins take the base to
    // about -60.
    const auto rise = [&](double degrees) { return TruncToInt(-SlopeOf(degrees) * (length - 1)); };
    bins_ = {std::min({0, rise(area.degrees.lowest), rise(area.degrees.highest)}) - kSpareBins,
             map.width + map.height + std::max(map.width, map.height)};
    ends_ = Reframed(axis_, area.band);
    // The band is given in the full image, but peaks are compared in the map.
    ScaleTetragonSides(ends_, 1.0 / area.factor);
    band_rows_ = static_cast<int>(std::ranges::count_if(area.rows, [](Span row) { return row.first < row.last; }));
  }

  // The short sides are less sure of their direction.
  double parallel_degrees() const { return params_.MeasureFactor * (axis_ == Axis::kVertical ? 2 : 1); }

  Status Run(std::span<const PixelPoint> pixels, DegreeRange degrees, int min_votes, ChequeSideCandidate& found) {
    angles_.clear();
    for (double angle = degrees.lowest; angle <= degrees.highest; angle += step_degrees_) {
      YELM_ASSIGN(Vector<int> votes, VotesFor(pixels, SlopeOf(angle), bins_));
      angles_.push_back({SlopeOf(angle), std::move(votes)});
    }
    // A line must gather more votes than the band has rows with pixels, whatever limit the caller
    // sets.
    min_votes = std::max(min_votes, band_rows_);
    const Span all_angles{0, Count(angles_) - 1};
    std::optional<Peak> peak = FindPeak(all_angles, min_votes, {});
    // Finding nothing is no failure: `found` keeps its lines without votes.
    if (!peak) return kOk;
    found[0] = LineAt(*peak);

    const int reach = TruncToInt(parallel_degrees() / step_degrees_);
    const Span parallel = Span{peak->angle - reach, peak->angle + reach}.ClippedTo(all_angles);
    // Lines beside the best must come close to it: with 200 votes and percentages that add up to
    // 70, they need more than 140.
    min_votes = std::max(min_votes, MulDiv(found[0].Votes, params_.MeasurePercent + params_.MeasurePercentExtra, 100));
    // Each new line must be clear of those found before it, and the first miss ends the search.
    for (int i = 1; i < Count(found) && peak; ++i) {
      peak = FindPeak(parallel, min_votes, std::span(found).first(i));
      if (peak) found[i] = LineAt(*peak);
    }
    return kOk;
  }

 private:
  struct AngleVotes {
    double slope = 0;
    Vector<int> votes;
  };
  struct Peak {
    int angle = 0;
    int bin = 0;
  };

  std::optional<Peak> FindPeak(Span angles, int votes_to_beat, std::span<const ChequeSideLine> earlier) const {
    std::optional<Peak> best;
    for (int angle = angles.first; angle <= angles.last; ++angle) {
      const auto& [slope, votes] = angles_[angle];
      for (int bin = 0; bin < bins_.count; ++bin) {
        // Of equal peaks the first one stays, at the lowest angle and then the lowest bin. This
        // cheap test also spares most bins the geometry below.
        if (votes[bin] <= votes_to_beat) continue;
        if (!std::ranges::all_of(earlier, [&, s = slope](const auto& line) { return IsClearOf(line, s, bin); }))
          continue;
        best = {angle, bin};
        votes_to_beat = votes[bin];
      }
    }
    return best;
  }

  // Whether a line stays on one side of the other's edge from one end of the band to the other.
  bool IsClearOf(const ChequeSideLine& other, double slope, int bin) const {
    bool before = true;
    bool beyond = true;
    for (const SideEquation& end : {ends_.left, ends_.right}) {
      const auto position = [&](double line_slope, int line_bin) {
        const Result<Point> crossing = IntersectStraightSides(StraightSide(line_slope, line_bin + bins_.base), end);
        // Comparisons with NaN are false, so a line that does not cross the end counts as not
        // clear.
        return crossing.ok() ? crossing->x : std::nan("");
      };
      const double own = position(slope, bin);
      // Against a parallel edge over bins 40 to 43, a line passes at bin 38 or below, or at 45 or
      // above. Testing both ends also turns away lines that cross the edge within the band.
      before = before && own < position(other.Slope, other.LowBin) - 1;
      beyond = beyond && own > position(other.Slope, other.HighBin) + 1;
    }
    return before || beyond;
  }

  ChequeSideLine LineAt(Peak peak) const {
    const auto& [slope, votes] = angles_[peak.angle];
    // The edge spreads from its peak over neighbouring bins for as long as they keep this share of
    // its votes, up to the permitted width.
    const int edge_votes = MulDiv(votes[peak.bin], params_.MeasurePercent, 100);
    int low = peak.bin;
    int high = peak.bin;
    while (low > std::max(1, peak.bin - area_.max_edge_width) && votes[low - 1] >= edge_votes) --low;
    while (high < std::min(peak.bin + area_.max_edge_width, bins_.count - 2) && votes[high + 1] >= edge_votes) ++high;
    // Bin 130 with a base of -60 is offset 70 in the map, and 280 in the full image at a factor of
    // 4.
    const auto offset_of = [&](int bin) { return 1.0 * (bin + bins_.base) * area_.factor; };
    return {.Slope = slope,
            .AngleDegrees = std::atan(slope) * 180 / kPi,
            .EdgeOffset = offset_of(IsNearSide(area_.side) ? low : high),
            .PeakOffset = offset_of(peak.bin),
            .Votes = votes[peak.bin],
            .PeakBin = peak.bin,
            .LowBin = low,
            .HighBin = high};
  }

  const LineReaderParams& params_;
  const SideSearchArea& area_;
  Axis axis_;
  double step_degrees_ = 0;  // half a pixel over the length of the map
  OffsetBins bins_;
  TetragonSides ends_;  // the band in the map's frame
  int band_rows_ = 0;
  Vector<AngleVotes> angles_;
};

Image WithoutLines(ImageView edges, const SideSearchArea& area, const ChequeSideCandidate& lines) {
  Image rest = CopyImageRecord(edges);
  for (const ChequeSideLine& line : lines) {
    // One bin more on either side, since pixels beside a stroke vote too. Slots without votes are
    // skipped by the loop's condition.
    for (int bin = line.LowBin - 1; line.Votes > 0 && bin <= line.HighBin + 1; ++bin) {
      // The peak's offset is brought back to the map, then moved by whole bins.
      WhitenLine(rest, area.side, line.Slope, line.PeakOffset / area.factor + (bin - line.PeakBin), 1);
    }
  }
  return rest;
}

}  // namespace

Status FindChequeSideLines(const LineReaderParams& params, ImageView edges, const SideSearchArea& area,
                           ChequeSideCandidates& candidates) {
  const auto voters_in = [&](ImageView map) { return VotingPixels(map, area.rows, AxisOf(area.side), kStrokeMargin); };
  HoughSideSearch search(params, edges.size(), area);
  YELM_TRY(search.Run(voters_in(edges), area.degrees, 0, candidates[0]));
  const ChequeSideLine& best = candidates[0].front();
  if (best.Votes == 0) return kOk;

  // Without this the strokes already found would win again at neighbouring angles.
  const Vector<PixelPoint> rest = voters_in(WithoutLines(edges, area, candidates[0]));
  const int min_votes = MulDiv(best.Votes, kOtherAnglePercent, 100);
  const auto [lowest, highest] = area.degrees;
  const double apart = search.parallel_degrees();
  // For a range of -3 to 3, a best line at 1 and a distance of 0.5, the two searches cover -3 to
  // 0.5 and 1.5 to 3. Near a limit of the range, the clamp leaves a search of that one angle.
  YELM_TRY(search.Run(rest, {lowest, std::max(lowest, best.AngleDegrees - apart)}, min_votes, candidates[1]));
  return search.Run(rest, {std::min(highest, best.AngleDegrees + apart), highest}, min_votes, candidates[2]);
}

void WhitenLine(MutableImageView edges, Side side, double slope, double offset, int half_width) {
  const CurveRange whole{0, 1.0 * Reframed(AxisOf(side), edges.size()).width};
  const auto draw = IsVertical(side) ? DrawLineAlongY : DrawLineAlongX;
  draw(edges, slope, offset, whole, {half_width, {kWhite, kWhite, kWhite}});
}

// The slope is given, so a single accumulator is filled; a pixel outside `bins` makes it fail with
// kDegenerate.
Result<Vector<int>> VoteSingleSlope(ImageView edges, std::span<const Span> rows, Axis axis, double slope, int margin,
                                    OffsetBins bins) {
  if (!edges.is_bitonal()) return kInvalidParameter;
  return VotesFor(VotingPixels(edges, rows, axis, margin), slope, bins);
}

Vector<int64_t> ProjectRunSquaresVertical(ImageView edges, std::span<const Span> rows, double slope, int margin,
                                          OffsetBins bins) {
  Vector<int64_t> sums(bins.count);
  for (int bin = 0; bin < bins.count; ++bin) {
    int64_t run = 0;
    for (int y = 0; y < edges.height(); ++y) {
      const int x = TruncToInt(slope * y + bin + bins.base);
      const Span near = SpanAround(x, margin).ClippedTo({rows[y].first, rows[y].last - 1});
      // One row without black near the line ends the run.
      run = CountBlackPixelsInRow(edges.row(y), near) > 0 ? run + 1 : 0;
      // A run of 3 adds 1 + 3 + 5 = 9. One run of 6 thus gives 36 and two of 3 only 18, which
      // favours unbroken lines.
      if (run > 0) sums[bin] += 2 * run - 1;  // which adds up to the square of the run's length
    }
  }
  return sums;
}

}  // namespace yelm
