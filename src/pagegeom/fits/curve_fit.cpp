/*
 * Fits lines and parabolas to points that include outliers, by least squares over groups of points
 * that carry the same label, called seeds. The solvers keep running means from which single points
 * can be taken out, so the seed search can drop a point and solve again without summing everything
 * anew. Callers' points are copied and labelled first, and the labels on the copy are the state
 * that search, refit and the final list of inliers share. A fit without enough support comes back
 * as not found.
 */
#include "imaging/geometry/edge_points.h"
#include "imaging/geometry/linear_algebra.h"
#include "pagegeom/fits/robust_fit.h"
#include "pagegeom/fits/seed_search.h"

namespace yelm {
namespace {

using namespace seed_search;

constexpr int kLeastCurvePoints = 5;
constexpr int kPointsOfLine = 2;
// Running means drift, so points that share one x leave a variance of rounding errors rather than 0.
constexpr double kLeastRelativeVariance = 1e-13;

class LineSolver {
 public:
  using Model = RobustLine;

  explicit LineSolver(ConstantTerm term) : term_(term) {}

  void Start(std::span<const EdgePoint> points, int label) { means_ = SumLineMoments(points, label); }
  void Remove(EdgePoint& point) { RemovePointFromLineSums(point, means_); }
  int count() const { return means_.count; }

  std::optional<Model> Solve() const {
    // With no constant term the pivot is the origin, which forces the line through it. Otherwise
    // (0, 1) and (2, 5) have means x = 1, y = 3, xx = 2 and xy = 5, so the slope is (5 - 3) / (2 -
    // 1) = 2 and the intercept 3 - 2 * 1 = 1.
    const Point pivot = term_ == ConstantTerm::kFitted ? Point{means_.x, means_.y} : Point{};
    const double variance = means_.xx - pivot.x * pivot.x;
    // Written as a negation so that a variance that is not a number is refused as well.
    if (!(variance > means_.xx * kLeastRelativeVariance)) return std::nullopt;
    const double slope = (means_.xy - pivot.x * pivot.y) / variance;
    return Model{.found = true, .slope = slope, .intercept = pivot.y - slope * pivot.x};
  }
  static double Residual(const Model& line, const EdgePoint& point) { return point.y - line.At(point.x); }

 private:
  ConstantTerm term_;
  LineMoments means_;
};

// Singular equations end the whole fit, so the solver tells its caller of them through `singular`.
class ParabolaSolver {
 public:
  using Model = RobustParabola;

  explicit ParabolaSolver(bool& singular) : singular_(&singular) {}

  void Start(std::span<const EdgePoint> points, int label) { means_ = SumParabolaMoments(points, label); }
  void Remove(EdgePoint& point) { RemovePointFromParabolaSums(point, means_); }
  int count() const { return means_.count; }

  std::optional<Model> Solve() const {
    const ParabolaMoments& m = means_;
    // The normal equations divided by the number of points, hence means throughout and a 1 in the
    // last place.
    const auto solution = Solve3x3({{{m.xxxx, m.xxx, m.xx}, {m.xxx, m.xx, m.x}, {m.xx, m.x, 1}}}, {m.xxy, m.xy, m.y});
    if (!solution) {
      *singular_ = true;
      return std::nullopt;
    }
    return Model{.found = true, .a = (*solution)[0], .b = (*solution)[1], .c = (*solution)[2]};
  }
  static double Residual(const Model& parabola, const EdgePoint& point) { return point.y - parabola.At(point.x); }

 private:
  ParabolaMoments means_;
  bool* singular_;
};

template <typename Position>
Vector<EdgePoint> InFirstSeed(std::span<const Position> positions) {
  Vector<EdgePoint> points;
  points.reserve(positions.size());
  for (const auto [x, y] : positions) points.push_back({static_cast<double>(x), static_cast<double>(y), kFirstSeed});
  return points;
}

bool AreTooFew(const Vector<EdgePoint>& points, int minimum) {
  // At least five points are required even if the caller asks for fewer.
  return Count(points) < std::max(minimum, kLeastCurvePoints);
}

bool IsInlier(const RobustLine& line, const EdgePoint& point, double tolerance) {
  return std::abs(LineSolver::Residual(line, point)) <= tolerance;
}

int CountInliers(const RobustLine& line, const Vector<EdgePoint>& points, double tolerance) {
  return static_cast<int>(
      std::count_if(points.begin(), points.end(), [&](const auto& point) { return IsInlier(line, point, tolerance); }));
}

RobustLine FitLine(Vector<EdgePoint> points, int minimum, double tolerance, ConstantTerm term) {
  if (AreTooFew(points, minimum)) return {};
  // The mean height is the answer when no line is found, and has to be taken while all points
  // still carry the first label.
  const double level = term == ConstantTerm::kFitted ? SumLineMoments(points, kFirstSeed).y : 0;
  const auto run_seed = [&](int label) { return RunSeed(LineSolver(term), points, label, kPointsOfLine, tolerance); };

  Seed<RobustLine> best;
  int best_support = 0;
  for (int label = kFirstSeed; label <= kLastSeed; ++label) {
    const auto seed = run_seed(label);
    // Later seeds work on what earlier ones left, so a failed seed or one that kept next to
    // nothing ends the search.
    if (!seed || PercentOf(seed->kept, Count(points)) == 0) break;
    // Support is counted over all points, whatever seed they belong to, so a line is not judged by
    // the order in which points were peeled off. On a tie the earlier seed stays.
    const int support = CountInliers(seed->model, points, tolerance);
    if (support > best_support) {
      best_support = support;
      best = *seed;
    }
  }
  if (PercentOf(best_support, Count(points)) < kLeastSupportPercent) return {.intercept = level};

  // Peeling loses good points while outliers still pull the line, so the winner takes them back and is fitted again.
  for (EdgePoint& point : points) {
    if (IsInlier(best.model, point, tolerance)) point.label = best.label;
  }
  const auto refit = run_seed(best.label);
  // The refit may drift towards the points it took back, so it replaces the winner only if it is
  // supported by at least as many points.
  RobustLine line = refit && CountInliers(refit->model, points, tolerance) >= best_support ? refit->model : best.model;
  line.inliers = InliersWithLabel(points, best.label);
  return line;
}

}  // namespace

RobustLine FitRobustLine(std::span<const PixelPoint> points, int minimum, double tolerance, ConstantTerm term) {
  return FitLine(InFirstSeed(points), minimum, tolerance, term);
}

RobustLine FitRobustLine(std::span<const Point> points, int minimum, double tolerance, ConstantTerm term) {
  return FitLine(InFirstSeed(points), minimum, tolerance, term);
}

RobustLine FitRobustLineByKeptPoints(std::span<const PixelPoint> points, int minimum, double tolerance) {
  Vector<EdgePoint> labelled = InFirstSeed(points);
  if (AreTooFew(labelled, minimum)) return {};
  const double level = SumLineMoments(labelled, kFirstSeed).y;
  // Seeds compete here by the points they kept, not by support among all points, and the winner is
  // not fitted again.
  auto best = FindLargestSeed(LineSolver(ConstantTerm::kFitted), labelled, kPointsOfLine, tolerance);
  if (!best) return {.intercept = level};
  best->model.inliers = InliersWithLabel(labelled, best->label);
  return best->model;
}

Result<RobustParabola> FitRobustParabola(std::span<const PixelPoint> points, int minimum, double tolerance) {
  Vector<EdgePoint> labelled = InFirstSeed(points);
  const LineMoments means = SumLineMoments(labelled, kFirstSeed);
  if (AreTooFew(labelled, minimum)) return RobustParabola{.c = means.y};

  // Fourth powers of page coordinates would leave too few digits for the determinant.
  const double centre = std::round(means.x);
  for (EdgePoint& point : labelled) point.x -= centre;
  bool singular = false;
  const auto best =
      FindLargestSeed(ParabolaSolver(singular), labelled, std::max(minimum, kPointsOfLine) + 1, tolerance);
  // Tested before `best`, since singular equations in one seed void the fit even if another seed
  // succeeded.
  if (singular) return kDegenerate;
  if (!best) return RobustParabola{.c = means.y};
  const RobustParabola& centred = best->model;
  // Expanding a(x - m)² + b(x - m) + c gives the slope b - 2am and, as constant, the value at -m.
  // With a = 1, b = 0, c = 2 and m = 10 that is x² - 20x + 102, which is again 2 at x = 10.
  return RobustParabola{true, centred.a, centred.b - 2 * centred.a * centre, centred.At(-centre),
                        InliersWithLabel(labelled, best->label)};
}

}  // namespace yelm
