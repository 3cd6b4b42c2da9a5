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
// A glyph this much thinner across the line than the median one, such as the filler "<" of a machine-readable zone,
// reaches neither edge of the band, and a curve through its ends bends away from the full characters beside it.
constexpr double kThinGlyphShare = 0.85;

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

std::optional<SideEquation> FitEdge(const Vector<PixelPoint>& points, int glyph_count, bool curved, double tolerance) {
  const int min_inliers = std::max(kMinGlyphs, glyph_count / 2);
  if (curved) {
    // Singular equations leave the edge without a fit, like a curve that no seed explains.
    const Result<RobustParabola> curve = FitRobustParabola(points, min_inliers, tolerance);
    return curve.ok() && curve->found ? std::optional(SideEquation{curve->a, curve->b, curve->c, curve->c})
                                      : std::nullopt;
  }
  const RobustLine line = FitRobustLine(points, min_inliers, tolerance);
  return line.found ? std::optional(StraightSide(line.slope, line.intercept)) : std::nullopt;
}

// A glyph this thin says where the middle of the band lies but not its edges: it stands for a median glyph about its
// own middle. Only while such glyphs are the minority; where most are thin, they are the line's own height.
void WidenThinGlyphs(const Vector<double>& thicknesses, Vector<PixelPoint>& tops, Vector<PixelPoint>& bottoms) {
  Vector<double> sorted = thicknesses;
  std::ranges::sort(sorted);
  const double median = sorted[sorted.size() / 2];
  const auto is_thin = [&](double thickness) { return thickness < kThinGlyphShare * median; };
  if (2 * std::ranges::count_if(thicknesses, is_thin) >= Count(thicknesses)) return;
  for (int glyph = 0; glyph < Count(thicknesses); ++glyph) {
    if (!is_thin(thicknesses[glyph])) continue;
    const int shortfall = RoundToInt((median - thicknesses[glyph]) / 2);
    tops[glyph].y -= shortfall;
    bottoms[glyph].y += shortfall;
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
                                           double tolerance) {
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
  WidenThinGlyphs(thicknesses, tops, bottoms);

  const auto fit_both = [&](bool curved) {
    const std::optional<SideEquation> top = FitEdge(tops, count, curved, tolerance);
    const std::optional<SideEquation> bottom = top ? FitEdge(bottoms, count, curved, tolerance) : std::nullopt;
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
