/*
 * Solves systems of two or three linear equations by Cramer's rule, dividing determinants in which
 * the right side replaces a column, and gives no solution when the main determinant is too small.
 */
#include "imaging/geometry/linear_algebra.h"

#include <cmath>

namespace yelm {

double Determinant3x3(const Rows3x3& rows) {
  const auto& [top, middle, bottom] = rows;
  return top[0] * Determinant2x2(middle[1], middle[2], bottom[1], bottom[2]) -
         middle[0] * Determinant2x2(top[1], top[2], bottom[1], bottom[2]) +
         bottom[0] * Determinant2x2(top[1], top[2], middle[1], middle[2]);
}

// Each triple holds two coefficients and the right side. {2, 1, 5} and {1, 3, 10} have determinant
// 5 and the solution 1, 3.
std::optional<std::array<double, 2>> Solve2x2(const Triple& first, const Triple& second, double least_determinant) {
  const double determinant = Determinant2x2(first[0], first[1], second[0], second[1]);
  // Written as a negation so that a determinant that is not a number is rejected too.
  if (!(std::abs(determinant) >= least_determinant)) return std::nullopt;
  return std::array{Determinant2x2(first[2], first[1], second[2], second[1]) / determinant,
                    Determinant2x2(first[0], first[2], second[0], second[2]) / determinant};
}

std::optional<Triple> Solve3x3(const Rows3x3& rows, const Triple& right_side) {
  const double determinant = Determinant3x3(rows);
  if (!(std::abs(determinant) >= 1e-6)) return std::nullopt;
  Triple solution{};
  for (int column = 0; column < 3; ++column) {
    // Starts from the original rows each time, since only one column may be replaced at once.
    Rows3x3 replaced = rows;
    for (int row = 0; row < 3; ++row) replaced[row][column] = right_side[row];
    solution[column] = Determinant3x3(replaced) / determinant;
  }
  return solution;
}

}  // namespace yelm
