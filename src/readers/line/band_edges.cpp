#include "readers/line/band_edges.h"

#include <cmath>
#include <numeric>

#include "networks/candidates.h"
#include "pagegeom/fits/robust_fit.h"
#include "pagegeom/outline/outline_operations.h"

namespace yelm {
namespace {

constexpr int kRidgePercent = 90;
constexpr int kMinGlyphs = 5;
constexpr int kMinGlyphsForParabola = 14;
// Of the short glyphs and of the full ones, before a line counts as holding both; and at least a quarter of a line's
// glyphs are full, or the short ones are its characters.
constexpr int kMinGroupGlyphs = 5;
constexpr int kMinFullShareInverse = 4;
// Of the typical distance between neighbouring glyphs: how far the distances may stray from the trend of the pitch.
constexpr double kPitchTrendTolerance = 0.1;

// Visits in the order of the page's rows, with the pixel in the frame of `axis`.
void ForEachDarkPixel(ImageView page, const CandidateBox& candidate, Axis axis, auto visit) {
  for (int y = candidate.box.top; y <= candidate.box.bottom; ++y) {
    for (int x = candidate.box.left; x <= candidate.box.right; ++x) {
      if (IsDarkerThan(page, x, y, candidate.threshold)) visit(Reframed(axis, PixelPoint{x, y}));
    }
  }
}

// Dark pixels by their distance across the line. Candidates never overlap, so no pixel counts twice.
Result<Vector<int>> InkProfile(ImageView page, const CandidateBoxes& candidates, const CodeLine& line,
                               const LineMembers& members) {
  const double size = members.mean_size;
  const Span along = Reframed(line.axis, members.CentreBounds()).columns();
  const auto end_at = [&](double x) { return line.PerpendicularThrough({x, line.At(x)}); };
  const TetragonSides band{end_at(along.first), end_at(along.last), line.Parallel(-size), line.Parallel(size)};
  YELM_ASSIGN(const Vector<Span> rows, GetScaledTetragonRowSpans(band, Reframed(line.axis, page.size()), 1));

  const int base = TruncToInt(line.offset - 1.5 * size);
  Vector<int> profile(TruncToInt(line.offset + 1.5 * size) - base);
  bool fits = true;
  for (const CandidateBox& candidate : candidates) {
    ForEachDarkPixel(page, candidate, line.axis, [&](PixelPoint pixel) {
      if (pixel.x < rows[pixel.y].first || pixel.x >= rows[pixel.y].last) return;
      const int bin = TruncToInt(line.Across(ToPoint(pixel))) - base;
      fits = fits && bin >= 0 && bin < Count(profile);
      if (fits) ++profile[bin];
    });
  }
  if (!fits) return kDegenerate;
  return profile;
}

// The bins before the outer flank of the highest ridge among the first `reach`.
int BinsBeforeRidge(const Vector<int>& profile, int reach) {
  const int peak = static_cast<int>(std::max_element(profile.begin(), profile.begin() + reach) - profile.begin());
  for (int bin = peak; bin >= 0; --bin) {
    if (profile[bin] < MulDiv(profile[peak], kRidgePercent, 100)) return bin + 1;
  }
  return peak;
}

// The pixels of a glyph that reach farthest across the line and along it.
struct GlyphExtremes {
  PixelPoint top;
  PixelPoint bottom;
  PixelPoint first;
  PixelPoint last;
};

std::optional<GlyphExtremes> FindExtremes(ImageView page, const CandidateBox& candidate, const CodeLine& line) {
  const auto across = [&](PixelPoint pixel) { return line.Across(ToPoint(pixel)); };
  const auto along = [&](PixelPoint pixel) { return line.Along(ToPoint(pixel)); };
  std::optional<GlyphExtremes> glyph;
  ForEachDarkPixel(page, candidate, line.axis, [&](PixelPoint pixel) {
    if (!glyph) glyph = {pixel, pixel, pixel, pixel};
    if (across(pixel) < across(glyph->top)) glyph->top = pixel;
    if (across(pixel) > across(glyph->bottom)) glyph->bottom = pixel;
    if (along(pixel) < along(glyph->first)) glyph->first = pixel;
    if (along(pixel) > along(glyph->last)) glyph->last = pixel;
  });
  return glyph;
}

std::optional<SideEquation> FitEdge(const Vector<PixelPoint>& points, bool curved, double tolerance) {
  const int min_inliers = std::max(kMinGlyphs, Count(points) / 2);
  if (curved) {
    // Singular equations leave the edge without a fit, like a curve that no seed explains.
    const Result<RobustParabola> curve = FitRobustParabola(points, min_inliers, tolerance);
    return curve.ok() && curve->found ? std::optional(SideEquation{curve->a, curve->b, curve->c, curve->c})
                                      : std::nullopt;
  }
  const RobustLine line = FitRobustLine(points, min_inliers, tolerance);
  return line.found ? std::optional(StraightSide(line.slope, line.intercept)) : std::nullopt;
}

double MedianOf(Vector<double> values) {
  std::ranges::sort(values);
  return values[values.size() / 2];
}

// The distance from one glyph to the next at each glyph, as a straight trend along the line. Fillers keep the pitch of
// the characters, so the trend tells the perspective that makes the characters larger towards one end from a run of
// fillers, which the thicknesses alone cannot. Nothing when the glyphs show no pitch.
std::optional<Vector<double>> LocalPitches(const Vector<Span>& glyphs) {
  Vector<double> middles;
  for (const Span glyph : glyphs) middles.push_back((glyph.first + glyph.last) / 2.0);
  Vector<double> sorted = middles;
  std::ranges::sort(sorted);
  Vector<double> gaps;
  for (int i = 1; i < Count(sorted); ++i) gaps.push_back(sorted[i] - sorted[i - 1]);
  const double typical = MedianOf(gaps);
  if (!(typical >= 1)) return std::nullopt;

  // A missing character leaves a gap of two pitches, which still tells the pitch there.
  Vector<Point> spacing;
  for (int i = 1; i < Count(sorted); ++i) {
    const double gap = sorted[i] - sorted[i - 1];
    const int pitches = RoundToInt(gap / typical);
    if (pitches == 1 || pitches == 2) spacing.push_back({(sorted[i] + sorted[i - 1]) / 2, gap / pitches});
  }
  const RobustLine trend =
      FitRobustLine(spacing, std::max(kMinGlyphs, Count(spacing) / 2), kPitchTrendTolerance * typical);
  Vector<double> pitches;
  for (const double middle : middles) {
    const double pitch = trend.found ? trend.At(middle) : typical;
    // A trend that halves or doubles the pitch within the line is no perspective of a document.
    if (!(pitch > typical / 2 && pitch < 2 * typical)) return Vector<double>(middles.size(), typical);
    pitches.push_back(pitch);
  }
  return pitches;
}

// The greatest levelled thickness of the short glyphs: the split into a short and a full group that differ most, by
// the variance between the two groups. Nothing unless both groups are large enough for the split to be the line's.
std::optional<double> ShortGlyphLimit(Vector<double> levelled) {
  std::ranges::sort(levelled);
  const int count = Count(levelled);
  const double total = std::accumulate(levelled.begin(), levelled.end(), 0.0);
  std::optional<double> limit;
  double best = 0;
  double short_sum = 0;
  for (int shorts = 1; shorts < count; ++shorts) {
    short_sum += levelled[shorts - 1];
    const int fulls = count - shorts;
    if (shorts < kMinGroupGlyphs || fulls < kMinGroupGlyphs || kMinFullShareInverse * fulls < count) continue;
    if (levelled[shorts - 1] == levelled[shorts]) continue;
    const double difference = short_sum / shorts - (total - short_sum) / fulls;
    const double between = double{1} * shorts * fulls * Square(difference);
    if (between > best) std::tie(best, limit) = std::pair(between, levelled[shorts - 1]);
  }
  return limit;
}

// A glyph much thinner across the line than the characters, such as the filler "<" of a machine-readable zone, says
// where the middle of the band lies but not its edges, and a curve through its ends bends away from the characters
// beside it. So it stands for a full glyph of its place about its own middle; the full glyphs keep their ends.
void WidenShortGlyphs(const Vector<Span>& glyphs, const Vector<double>& thicknesses, Vector<PixelPoint>& tops,
                      Vector<PixelPoint>& bottoms) {
  const std::optional<Vector<double>> pitches = LocalPitches(glyphs);
  if (!pitches) return;
  Vector<double> levelled;
  for (int glyph = 0; glyph < Count(thicknesses); ++glyph) levelled.push_back(thicknesses[glyph] / (*pitches)[glyph]);
  const std::optional<double> limit = ShortGlyphLimit(levelled);
  if (!limit) return;
  Vector<double> fulls;
  for (const double thickness : levelled) {
    if (thickness > *limit) fulls.push_back(thickness);
  }
  const double full = MedianOf(std::move(fulls));
  for (int glyph = 0; glyph < Count(levelled); ++glyph) {
    if (levelled[glyph] > *limit) continue;
    // The points are pixels, so the shortfall is shared out in whole pixels.
    const int shortfall = std::max(0, RoundToInt(full * (*pitches)[glyph] - thicknesses[glyph]));
    tops[glyph].y -= shortfall / 2;
    bottoms[glyph].y += shortfall - shortfall / 2;
  }
}

// Where the curve has the value `y`, in rising order.
std::optional<std::pair<double, double>> CrossingsOf(const SideEquation& curve, double y) {
  const double constant = curve.c - y;
  if (curve.a == 0 && curve.b == 0) return std::nullopt;
  if (curve.a == 0) return std::pair(-constant / curve.b, -constant / curve.b);
  const double discriminant = Square(curve.b) - 4 * curve.a * constant;
  if (discriminant < 0) return std::nullopt;
  const double root = std::sqrt(discriminant);
  return std::minmax({(-curve.b - root) / (2 * curve.a), (-curve.b + root) / (2 * curve.a)});
}

Result<double> FindBandCurveLimit(Size frame, const SideEquation& curve, double end_slope, double reach, Side end) {
  const double last_column = frame.width - 1;
  const auto is_inside = [&](double x) { return x >= 0 && x <= last_column; };
  double x = end == Side::kLeft ? 0 : last_column;
  const double at_end = curve.At(x);
  double y = at_end;
  const bool meets_side = at_end >= -reach && at_end <= frame.height - 1 + reach;
  if (!meets_side) {
    y = std::clamp<double>(at_end, 0, frame.height - 1);
    const auto crossings = CrossingsOf(curve, y);
    if (!crossings) return kDegenerate;
    auto [nearer, farther] = *crossings;
    if (end == Side::kRight) std::swap(nearer, farther);
    x = is_inside(nearer) ? nearer : farther;
    if (!is_inside(x)) return kDegenerate;
  }
  return x - y * end_slope;
}

}  // namespace

Result<double> MeasureBandCharacterHeight(ImageView page, const CandidateBoxes& candidates, const CodeLine& line,
                                          const LineMembers& members) {
  YELM_ASSIGN(Vector<int> profile, InkProfile(page, candidates, line, members));
  const int length = Count(profile);
  const int above = BinsBeforeRidge(profile, 2 * length / 5);
  std::ranges::reverse(profile);
  const int below = BinsBeforeRidge(profile, length - 1 - 3 * length / 5);
  return std::min<double>(members.mean_size, length - above - below);
}

std::optional<BandEdges> FitBandEdgeCurves(ImageView page, const CandidateBoxes& candidates, const CodeLine& line,
                                           double tolerance, ThinGlyphs thin_glyphs) {
  BandEdges edges;
  Vector<PixelPoint> tops;
  Vector<PixelPoint> bottoms;
  Vector<double> thicknesses;
  for (const CandidateBox& candidate : candidates) {
    if (DistanceFromLine(line, candidate.box) >= 3 * tolerance) continue;
    const std::optional<GlyphExtremes> glyph = FindExtremes(page, candidate, line);
    if (!glyph) continue;
    tops.push_back(glyph->top);
    bottoms.push_back(glyph->bottom);
    edges.glyphs.push_back({glyph->first.x, glyph->last.x});
    thicknesses.push_back(line.Across(ToPoint(glyph->bottom)) - line.Across(ToPoint(glyph->top)));
  }
  const int count = Count(edges.glyphs);
  if (count < kMinGlyphs) return std::nullopt;
  if (count > kMinGlyphs) edges.mean_thickness = std::accumulate(thicknesses.begin(), thicknesses.end(), 0.0) / count;
  if (thin_glyphs == ThinGlyphs::kWidened) WidenShortGlyphs(edges.glyphs, thicknesses, tops, bottoms);

  const auto fit_both = [&](bool curved) {
    const std::optional<SideEquation> top = FitEdge(tops, curved, tolerance);
    const std::optional<SideEquation> bottom = top ? FitEdge(bottoms, curved, tolerance) : std::nullopt;
    if (bottom) std::tie(edges.top, edges.bottom) = std::pair(*top, *bottom);
    return bottom.has_value();
  };
  const auto cross_at = [&](double x) { return edges.top.At(x) >= edges.bottom.At(x); };
  const bool curved = count >= kMinGlyphsForParabola;
  if (!fit_both(curved)) return std::nullopt;
  if (curved && (cross_at(0) || cross_at(Reframed(line.axis, page.size()).width)) && !fit_both(false)) {
    return std::nullopt;
  }
  return edges;
}

Result<double> FindBandCurveStart(Size frame, const SideEquation& curve, double end_slope, double reach) {
  return FindBandCurveLimit(frame, curve, end_slope, reach, Side::kLeft);
}

Result<double> FindBandCurveEnd(Size frame, const SideEquation& curve, double end_slope, double reach) {
  return FindBandCurveLimit(frame, curve, end_slope, reach, Side::kRight);
}

}  // namespace yelm
