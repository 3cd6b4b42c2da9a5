#include "pagegeom/fits/singular_values.h"

#include <cmath>
#include <limits>

#include "core/arithmetic.h"

namespace yelm {
namespace {

constexpr int kMaxSweepsPerValue = 30;

// The line of a matrix that an operation works on.
enum class Line { kRow, kColumn };

double& At(SquareMatrix& matrix, Line kind, int line, int position) {
  return kind == Line::kRow ? matrix[line][position] : matrix[position][line];
}

// The unit normal of the Householder reflection that zeroes a line beyond position `first`; zero if there is no need.
Vector<double> ReflectionNormal(SquareMatrix& matrix, Line kind, int line, int first) {
  Vector<double> normal(matrix.order());
  double squares = 0;
  for (int i = first; i < matrix.order(); ++i) squares += Square(normal[i] = At(matrix, kind, line, i));
  if (squares == 0) return normal;
  const double length = std::sqrt(squares);
  const double normal_length = std::sqrt(2 * length * (length + std::abs(normal[first])));
  normal[first] += std::copysign(length, normal[first]);
  for (double& component : normal) component /= normal_length;
  return normal;
}

void ReflectLines(SquareMatrix& matrix, Line kind, const Vector<double>& normal) {
  for (int line = 0; line < matrix.order(); ++line) {
    double projection = 0;
    for (int i = 0; i < matrix.order(); ++i) projection += normal[i] * At(matrix, kind, line, i);
    for (int i = 0; i < matrix.order(); ++i) At(matrix, kind, line, i) -= 2 * projection * normal[i];
  }
}

// Reduces a matrix to diagonal form, and gathers in the right vectors whatever is done to its columns.
class Diagonaliser {
 public:
  explicit Diagonaliser(SquareMatrix matrix) : matrix_(std::move(matrix)), vectors_(matrix_.order()) {
    for (int i = 0; i < matrix_.order(); ++i) vectors_[i][i] = 1;
  }

  Result<SingularValues> Run() && {
    Bidiagonalise();
    Vector<double> values(matrix_.order());
    for (int last = matrix_.order() - 1; last >= 0; --last) {
      for (int sweeps = 0;; ++sweeps) {
        KeepBidiagonal();
        const int first = SplitOffBlock(last);
        if (first == last) break;
        if (sweeps == kMaxSweepsPerValue) return kDegenerate;
        Sweep(first, last);
      }
      values[last] = std::abs(matrix_[last][last]);
    }
    return SingularValues{std::move(values), std::move(vectors_)};
  }

 private:
  void Bidiagonalise() {
    double norm = 0;
    for (int i = 0; i < matrix_.order(); ++i) {
      ReflectLines(matrix_, Line::kColumn, ReflectionNormal(matrix_, Line::kColumn, i, i));
      const Vector<double> normal = ReflectionNormal(matrix_, Line::kRow, i, i + 1);
      ReflectLines(matrix_, Line::kRow, normal);
      ReflectLines(vectors_, Line::kRow, normal);
      norm = std::max(norm, std::abs(matrix_[i][i]) + (i > 0 ? std::abs(matrix_[i - 1][i]) : 0));
    }
    negligible_ = norm * std::numeric_limits<double>::epsilon();
  }

  // What rounding leaves in the zeroed places would keep the sweeps from converging.
  void KeepBidiagonal() {
    for (int row = 0; row < matrix_.order(); ++row) {
      for (int column = 0; column < matrix_.order(); ++column) {
        if (column != row && column != row + 1) matrix_[row][column] = 0;
      }
    }
  }

  // The Givens rotation of two lines that takes the pair of values (kept, zeroed) to (length, 0).
  void Rotate(Line kind, int kept_line, int zeroed_line, double kept, double zeroed) {
    const double length = std::sqrt(kept * kept + zeroed * zeroed);
    if (length == 0) return;
    const auto rotate = [&](SquareMatrix& target) {
      for (int i = 0; i < target.order(); ++i) {
        double& a = At(target, kind, kept_line, i);
        double& b = At(target, kind, zeroed_line, i);
        const double rotated_a = (kept * a + zeroed * b) / length;
        b = (kept * b - zeroed * a) / length;
        a = rotated_a;
      }
    };
    rotate(matrix_);
    if (kind == Line::kColumn) rotate(vectors_);
  }

  // The first index of the block ending at `last` that no negligible entry divides.
  int SplitOffBlock(int last) {
    for (int first = last; first > 0; --first) {
      const int above = first - 1;
      if (std::abs(matrix_[above][first]) <= negligible_) return first;
      if (std::abs(matrix_[above][above]) <= negligible_) {
        for (int i = first; i <= last; ++i) Rotate(Line::kRow, i, above, matrix_[i][i], matrix_[above][i]);
        return first;
      }
    }
    return 0;
  }

  // Wilkinson's shift: the eigenvalue of the block's trailing normal 2 x 2 matrix that is nearer to its last entry.
  double Shift(int first, int last) const {
    const int before = last - 1;
    const double upper = Square(matrix_[before][before]) + (before > first ? Square(matrix_[before - 1][before]) : 0);
    const double lower = Square(matrix_[last][last]) + Square(matrix_[before][last]);
    const double coupling = Square(matrix_[before][before] * matrix_[before][last]);
    const double half_gap = (upper - lower) / 2;
    return lower - coupling / (half_gap + std::copysign(std::sqrt(Square(half_gap) + coupling), half_gap));
  }

  // One implicit QR step, which chases the entry that the shift creates down the diagonal.
  void Sweep(int first, int last) {
    const double lead = matrix_[first][first];
    Rotate(Line::kColumn, first, first + 1, Square(lead) - Shift(first, last), lead * matrix_[first][first + 1]);
    for (int i = first; i < last; ++i) {
      Rotate(Line::kRow, i, i + 1, matrix_[i][i], matrix_[i + 1][i]);
      if (i + 2 <= last) Rotate(Line::kColumn, i + 1, i + 2, matrix_[i][i + 1], matrix_[i][i + 2]);
    }
  }

  SquareMatrix matrix_;
  SquareMatrix vectors_;
  double negligible_ = 0;
};

}  // namespace

Result<SingularValues> DecomposeSingularValues(SquareMatrix matrix) { return Diagonaliser(std::move(matrix)).Run(); }

}  // namespace yelm
