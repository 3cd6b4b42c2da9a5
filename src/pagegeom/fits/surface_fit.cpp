/*
 * Fits planes and quadratic surfaces to height samples by least squares, using the shared seed
 * search to shed outliers. Each solver keeps the normal equations of one seed as running sums, so
 * removing a sample costs one update instead of a new summation. The search works on labelled
 * copies in the caller's order, which lets the inlier indices refer to the caller's samples. For
 * the quadratic surface the positions are centred and scaled first, and the winning model is
 * converted back to pixels at the end.
 */
#include <numeric>

#include "imaging/geometry/linear_algebra.h"
#include "pagegeom/fits/matrix.h"
#include "pagegeom/fits/robust_fit.h"
#include "pagegeom/fits/seed_search.h"

namespace yelm {
namespace {

using namespace seed_search;

constexpr int kLeastSamples = 3;
constexpr int kSurfaceTerms = 6;
constexpr double kEquationTolerance = 0.001;

struct LabelledSample : HeightSample {
  int label = kFirstSeed;
};

// The normal equations of a model that is a weighted sum of the terms that Basis::Terms gives for a sample.
template <typename Basis, size_t kTerms>
class NormalSums {
 public:
  using Model = std::array<double, kTerms>;

  // Adds to the sums without clearing them. RunSeed takes its solver by value, so each seed begins
  // with a copy whose sums are still zero.
  void Start(const Vector<LabelledSample>& samples, int label) {
    // Counts the samples of all labels. It serves only as a common divisor for both sides of the
    // equations, so it does not alter their solution.
    sample_total_ = Count(samples);
    for (const LabelledSample& sample : samples) {
      if (sample.label == label) Add(sample, 1);
    }
  }
  void Remove(LabelledSample& sample) {
    // Subtracts exactly what Start added, so the sample's position and height must not change in
    // between. The raised label hands the sample to the next seed.
    Add(sample, -1);
    ++sample.label;
  }
  int count() const { return count_; }
  // The distance is measured along z, not perpendicular to the surface, so the tolerance is in
  // units of height.
  static double Residual(const Model& model, const HeightSample& sample) {
    return sample.z - Dot(model, Basis::Terms(sample));
  }

 protected:
  static double Dot(const Model& a, const Model& b) { return std::inner_product(a.begin(), a.end(), b.begin(), 0.0); }

  std::array<Model, kTerms> products_{};
  Model right_side_{};
  int sample_total_ = 0;

 private:
  void Add(const HeightSample& sample, int weight) {
    const Model terms = Basis::Terms(sample);
    for (size_t row = 0; row < kTerms; ++row) {
      for (size_t column = 0; column < kTerms; ++column) products_[row][column] += weight * terms[row] * terms[column];
      right_side_[row] += weight * terms[row] * sample.z;
    }
    count_ += weight;
  }

  int count_ = 0;
};

class PlaneSolver : public NormalSums<PlaneSolver, 3> {
 public:
  explicit PlaneSolver(ConstantTerm term) : term_(term) {}

  static Model Terms(const HeightSample& sample) { return {sample.x, sample.y, 1}; }

  std::optional<Model> Solve() const {
    if (term_ == ConstantTerm::kFitted) return Solve3x3(products_, right_side_);
    // Without a constant, its row and column drop out of the equations, and the plane is forced
    // through the origin.
    const auto slopes = Solve2x2({products_[0][0], products_[0][1], right_side_[0]},
                                 {products_[1][0], products_[1][1], right_side_[1]});
    if (!slopes) return std::nullopt;
    return Model{(*slopes)[0], (*slopes)[1], 0};
  }

 private:
  ConstantTerm term_;
};

class SurfaceSolver : public NormalSums<SurfaceSolver, kSurfaceTerms> {
 public:
  static Model Terms(const HeightSample& sample) {
    return {sample.x * sample.x, sample.x * sample.y, sample.y * sample.y, sample.x, sample.y, 1};
  }

  std::optional<Model> Solve() const {
    SquareMatrix means(kSurfaceTerms);
    for (int row = 0; row < kSurfaceTerms; ++row) {
      for (int column = 0; column < kSurfaceTerms; ++column)
        means[row][column] = products_[row][column] / sample_total_;
    }
    // Dividing by the sample total keeps the entries of similar size however many samples there
    // are, which the absolute check below relies on.
    const Result<SquareMatrix> inverse = InvertMatrix(means);
    if (!inverse.ok()) return std::nullopt;
    Model model{};
    for (int row = 0; row < kSurfaceTerms; ++row) {
      model[row] = std::inner_product(right_side_.begin(), right_side_.end(), (*inverse)[row], 0.0) / sample_total_;
    }
    // Nearly singular equations can still yield an inverse, so the model is put back into them.
    // The negated comparison also rejects NaN.
    for (int row = 0; row < kSurfaceTerms; ++row) {
      const double error = (Dot(products_[row], model) - right_side_[row]) / sample_total_;
      if (!(std::abs(error) < kEquationTolerance)) return std::nullopt;
    }
    return model;
  }
};

Vector<LabelledSample> InFirstSeed(std::span<const HeightSample> samples) {
  Vector<LabelledSample> labelled;
  labelled.reserve(samples.size());
  // Every sample starts with the first label, so the first seed sees them all and later seeds get
  // what was peeled off.
  for (const HeightSample& sample : samples) labelled.push_back({sample});
  return labelled;
}

HeightSample MeanOf(std::span<const HeightSample> samples) {
  HeightSample sum(0, 0, 0);
  for (const HeightSample& sample : samples) sum = {sum.x + sample.x, sum.y + sample.y, sum.z + sample.z};
  return {sum.x / Count(samples), sum.y / Count(samples), sum.z / Count(samples)};
}

// A surface over (position - centre) / unit as a surface over the position.
QuadraticSurface InPixels(const QuadraticSurface& normalised, Point centre, double unit) {
  // Expands the squares and products. With only the first coefficient 1, centre x = 100 and unit
  // 50, this gives 0.0004 x^2 - 0.08 x + 4, which is 1 at x = 150, as (50 / 50)^2 is.
  const double xx = normalised[0] / (unit * unit);
  const double xy = normalised[1] / (unit * unit);
  const double yy = normalised[2] / (unit * unit);
  return {xx,
          xy,
          yy,
          normalised[3] / unit - 2 * xx * centre.x - xy * centre.y,
          normalised[4] / unit - 2 * yy * centre.y - xy * centre.x,
          SurfaceAt(normalised, -centre.x / unit, -centre.y / unit)};
}

}  // namespace

RobustPlane FitRobustPlane(std::span<const HeightSample> samples, int minimum, double tolerance, ConstantTerm term) {
  if (Count(samples) < kLeastSamples || minimum < kLeastSamples) return {};
  Vector<LabelledSample> labelled = InFirstSeed(samples);
  const auto best = FindLargestSeed(PlaneSolver(term), labelled, minimum, tolerance);
  // Callers cannot tell this level fallback from a fitted plane by `found`; its inlier count of 0
  // does show it.
  if (!best) return {.found = true, .c = term == ConstantTerm::kFitted ? MeanOf(samples).z : 0};
  return {true, best->model[0], best->model[1], best->model[2], InliersWithLabel(labelled, kFirstSeed)};
}

Result<RobustSurface> FitRobustQuadraticSurface(std::span<const HeightSample> samples, int minimum, double tolerance) {
  if (Count(samples) < kLeastSamples || minimum < kLeastSamples) return RobustSurface{};

  // The check of the equations is absolute: in the pixels of a large photo rounding alone would fail it.
  const HeightSample mean = MeanOf(samples);
  // Starting at 1 avoids a division by zero when all samples share one position.
  double unit = 1;
  for (const HeightSample& sample : samples) {
    unit = std::max({unit, std::abs(sample.x - mean.x), std::abs(sample.y - mean.y)});
  }
  Vector<LabelledSample> labelled = InFirstSeed(samples);
  // Positions now lie between -1 and 1. Heights stay as they are, so the caller's tolerance still
  // applies unchanged.
  for (LabelledSample& sample : labelled) {
    sample.x = (sample.x - mean.x) / unit;
    sample.y = (sample.y - mean.y) / unit;
  }

  const auto best = FindLargestSeed(SurfaceSolver(), labelled, minimum, tolerance);
  if (!best) return kDegenerate;
  // The model holds for scaled positions only, so it needs the same mean and unit to be converted
  // back.
  return RobustSurface{true, InPixels(best->model, {mean.x, mean.y}, unit), InliersWithLabel(labelled, kFirstSeed),
                       best->kept};
}

}  // namespace yelm
