/*
 * Solves and inverts small dense systems in two ways: by LU factors with row exchanges for general
 * matrices, and by Cholesky factors for symmetric positive definite ones. Factoring is separate
 * from solving, so one decomposition serves many right-hand sides, which the solvers overwrite
 * with the solution.
 */
#include "pagegeom/fits/matrix.h"

#include <cmath>

namespace yelm {
namespace {

constexpr double kTinyPivot = 1e-20;

// Brings one column into its factored form and returns the best pivot from the diagonal down.
int ReduceColumn(SquareMatrix& matrix, int column, std::span<const double> row_scales) {
  int pivot_row = column;
  double best_weight = 0;
  // Rows must be taken from the top, since each entry needs the finished entries above it in the
  // same column.
  for (int row = 0; row < matrix.order(); ++row) {
    double& entry = matrix[row][column];
    for (int k = 0; k < std::min(row, column); ++k) entry -= matrix[row][k] * matrix[k][column];
    // Scaling keeps a row of large numbers from winning by size alone. With rows (2, 1000) and (1,
    // 1) the weights are 0.002 and 1, so the second row becomes the pivot.
    const double weight = row_scales[row] * std::abs(entry);
    if (row >= column && weight >= best_weight) {
      best_weight = weight;
      pivot_row = row;
    }
  }
  return pivot_row;
}

}  // namespace

Result<LuDecomposition> DecomposeLU(SquareMatrix matrix) {
  const int order = matrix.order();
  Vector<double> row_scales(order);
  for (int row = 0; row < order; ++row) {
    double largest = 0;
    for (int column = 0; column < order; ++column) largest = std::max(largest, std::abs(matrix[row][column]));
    if (largest == 0) return kDegenerate;
    row_scales[row] = 1 / largest;
  }

  Vector<int> pivot_rows(order);
  double sign = 1;
  for (int column = 0; column < order; ++column) {
    const int pivot_row = pivot_rows[column] = ReduceColumn(matrix, column, row_scales);
    if (pivot_row != column) {
      std::swap_ranges(matrix[column], matrix[column] + order, matrix[pivot_row]);
      // Only the displaced row will be weighed again, so its scale moves along and the other is
      // dropped.
      row_scales[pivot_row] = row_scales[column];
      sign = -sign;
    }
    double& pivot = matrix[column][column];
    // Lets dependent rows such as (1, 2) and (2, 4) through with huge solutions. Only a row of
    // zeros is reported as degenerate.
    if (pivot == 0) pivot = kTinyPivot;
    for (int row = column + 1; row < order; ++row) matrix[row][column] /= pivot;
  }
  return LuDecomposition{std::move(matrix), std::move(pivot_rows), sign};
}

void SolveLU(const LuDecomposition& decomposition, std::span<double> values) {
  const SquareMatrix& factors = decomposition.factors;
  const int order = factors.order();
  for (int row = 0; row < order; ++row) {
    // Exchanges are repeated in the order of the factoring. A pivot row is not above the current
    // one, so solved values stay put.
    std::swap(values[row], values[decomposition.pivot_rows[row]]);
    for (int k = 0; k < row; ++k) values[row] -= factors[row][k] * values[k];
  }
  for (int row = order - 1; row >= 0; --row) {
    for (int k = row + 1; k < order; ++k) values[row] -= factors[row][k] * values[k];
    values[row] /= factors[row][row];
  }
}

Result<SquareMatrix> InvertMatrix(const SquareMatrix& matrix) {
  YELM_ASSIGN(const LuDecomposition decomposition, DecomposeLU(matrix));
  const int order = matrix.order();
  SquareMatrix inverse(order);
  Vector<double> unit;
  for (int column = 0; column < order; ++column) {
    unit.assign(order, 0);
    unit[column] = 1;
    SolveLU(decomposition, unit);
    for (int row = 0; row < order; ++row) inverse[row][column] = unit[row];
  }
  return inverse;
}

Result<SquareMatrix> DecomposeCholesky(const SquareMatrix& matrix) {
  SquareMatrix lower(matrix.order());
  for (int row = 0; row < matrix.order(); ++row) {
    for (int column = 0; column <= row; ++column) {
      double rest = matrix[row][column];
      for (int k = 0; k < column; ++k) rest -= lower[row][k] * lower[column][k];
      // Fails for a matrix that is not positive definite, and for a remainder that is not a
      // number. For (4, 2), (2, 5) the factor is 2, then 1 and √(5 - 1) = 2. Entries above the
      // diagonal are not read.
      if (column == row && !(rest > 0)) return kDegenerate;
      lower[row][column] = column == row ? std::sqrt(rest) : rest / lower[column][column];
    }
  }
  return lower;
}

void SolveCholesky(const SquareMatrix& lower, std::span<double> values) {
  for (int row = 0; row < lower.order(); ++row) {
    for (int k = 0; k < row; ++k) values[row] -= lower[row][k] * values[k];
    values[row] /= lower[row][row];
  }
  for (int row = lower.order() - 1; row >= 0; --row) {
    // The second pass needs the transposed factor, so the indices are swapped instead of storing
    // it.
    for (int k = row + 1; k < lower.order(); ++k) values[row] -= lower[k][row] * values[k];
    values[row] /= lower[row][row];
  }
}

}  // namespace yelm
