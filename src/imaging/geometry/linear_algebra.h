#pragma once

#include <array>
#include <optional>

namespace yelm {

using Triple = std::array<double, 3>;
using Rows3x3 = std::array<Triple, 3>;

// Of the rows (a, b) and (c, d).
constexpr double Determinant2x2(double a, double b, double c, double d) { return a * d - b * c; }
double Determinant3x3(const Rows3x3& rows);

// Each equation {a, b, c} stands for a x + b y = c. Nothing when the determinant is smaller than the limit.
std::optional<std::array<double, 2>> Solve2x2(const Triple& first, const Triple& second,
                                              double least_determinant = 1e-6);
std::optional<Triple> Solve3x3(const Rows3x3& rows, const Triple& right_side);

}  // namespace yelm
