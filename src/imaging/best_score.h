#pragma once

#include <span>

namespace yelm {

struct ScoreRanking {
  int best = 0;
  int second = 0;     // the same as `best` when there is no other score
  double margin = 0;  // by how much the best score leads
};

// Among equal scores the earlier one wins.
ScoreRanking FindBestAndSecondScore(std::span<const double> scores);

}  // namespace yelm
