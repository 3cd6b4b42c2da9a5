// PDF417's Reed-Solomon code, over the integers modulo 929.
#pragma once

#include <optional>

#include "core/containers.h"

namespace yelm::engine {

inline constexpr int kCodewordValues = 929;
inline constexpr int kHighestCorrectionLevel = 8;

constexpr int CorrectionCodewordsOf(int level) { return 2 << level; }
// Two correction codewords are held back to confirm the result.
constexpr int CorrectableErrorsOf(int level) { return (CorrectionCodewordsOf(level) - 2) / 2; }

// Takes all codewords of a symbol, of which `erasures` could not be read, and returns the data without the length that
// leads it. None when the damage is beyond repair.
std::optional<Vector<int>> OKU_CorrectCodewords(Vector<int> codewords, int level, int erasures);

}  // namespace yelm::engine
