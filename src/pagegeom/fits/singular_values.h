#pragma once

#include "pagegeom/fits/matrix.h"

namespace yelm {

struct SingularValues {
  Vector<double> values;       // in no particular order
  SquareMatrix right_vectors;  // one column for each value
};

// Golub, Kahan and Reinsch's method, without the left vectors. kDegenerate when it does not converge.
Result<SingularValues> DecomposeSingularValues(SquareMatrix matrix);

}  // namespace yelm
