// The scheme that all robust fits share. A point's label names the seed that owns it.
//
// A Solver keeps the running sums of one seed and has:
//   Model                         what it fits
//   Start(points, label)          sums the points of a label
//   Remove(point)                 takes a point out of the sums and raises its label
//   count()                       the points in the sums
//   Solve()                       the least-squares model, or nothing for singular equations
//   Residual(model, point)        signed
#pragma once

#include <cmath>
#include <optional>

#include "core/containers.h"
#include "pagegeom/fits/robust_fit.h"

namespace yelm::seed_search {

inline constexpr int kFirstSeed = 1;
inline constexpr int kLastSeed = 9;
inline constexpr int kLeastSupportPercent = 30;

constexpr int PercentOf(int part, int whole) { return static_cast<int>(int64_t{part} * 100 / whole); }

template <typename Model>
struct Seed {
  Model model;
  int label = 0;
  int kept = 0;
};

template <typename Sample>
Inliers InliersWithLabel(const Vector<Sample>& points, int label) {
  Inliers inliers;
  for (int i = 0; i < Count(points); ++i) {
    if (points[i].label != label) continue;
    if (inliers.count++ == 0) inliers.first = i;
    inliers.last = i;
  }
  return inliers;
}

// Nothing when fewer than `least_points` are there or remain.
template <typename Solver, typename Sample>
std::optional<Seed<typename Solver::Model>> RunSeed(Solver solver, Vector<Sample>& points, int label, int least_points,
                                                    double tolerance) {
  solver.Start(points, label);
  if (solver.count() < least_points) return std::nullopt;
  while (const auto model = solver.Solve()) {
    Sample* worst = nullptr;
    double worst_distance = tolerance;
    for (Sample& point : points) {
      if (point.label != label) continue;
      const double distance = std::abs(Solver::Residual(*model, point));
      if (distance > worst_distance) {
        worst_distance = distance;
        worst = &point;
      }
    }
    if (worst == nullptr) {
      if (solver.count() < least_points) break;
      return Seed<typename Solver::Model>{*model, label, solver.count()};
    }
    solver.Remove(*worst);
  }
  return std::nullopt;
}

// The first of the seeds that keep the most points.
template <typename Solver, typename Sample>
std::optional<Seed<typename Solver::Model>> FindLargestSeed(const Solver& solver, Vector<Sample>& points,
                                                            int least_points, double tolerance) {
  std::optional<Seed<typename Solver::Model>> best;
  for (int label = kFirstSeed; label <= kLastSeed; ++label) {
    const auto seed = RunSeed(solver, points, label, least_points, tolerance);
    if (!seed || PercentOf(seed->kept, Count(points)) < kLeastSupportPercent) continue;
    if (!best || seed->kept > best->kept) best = seed;
  }
  return best;
}

}  // namespace yelm::seed_search
