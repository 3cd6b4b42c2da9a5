// Small dense square matrices and the decompositions that the fits and the homography rest on.
#pragma once

#include <span>

#include "core/containers.h"
#include "core/status.h"

namespace yelm {

class SquareMatrix {
 public:
  // All zero.
  explicit SquareMatrix(int order) : order_(order), values_(static_cast<size_t>(order) * order) {}

  int order() const { return order_; }
  double* operator[](int row) { return values_.data() + static_cast<ptrdiff_t>(row) * order_; }
  const double* operator[](int row) const { return values_.data() + static_cast<ptrdiff_t>(row) * order_; }

 private:
  int order_;
  Vector<double> values_;
};

struct LuDecomposition {
  SquareMatrix factors;    // the lower factor's diagonal of ones is implied
  Vector<int> pivot_rows;  // the row that was exchanged with each row in turn
  double sign = 1;         // of that permutation
};

// Crout's method with implicit pivoting. kDegenerate only for a row of zeros: a zero pivot becomes a tiny one, so the
// solution of a system that may be singular has to be checked.
Result<LuDecomposition> DecomposeLU(SquareMatrix matrix);
// Replaces the right-hand side by the solution.
void SolveLU(const LuDecomposition& decomposition, std::span<double> values);
Result<SquareMatrix> InvertMatrix(const SquareMatrix& matrix);

// The lower factor of a symmetric positive definite matrix; kDegenerate for any other.
Result<SquareMatrix> DecomposeCholesky(const SquareMatrix& matrix);
void SolveCholesky(const SquareMatrix& lower, std::span<double> values);

}  // namespace yelm
