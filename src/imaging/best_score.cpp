/*
 * Finds the highest score in one pass and the runner-up in another.
 */
#include "imaging/best_score.h"

#include <algorithm>

#include "core/containers.h"

namespace yelm {

ScoreRanking FindBestAndSecondScore(std::span<const double> scores) {
  const int best = static_cast<int>(std::max_element(scores.begin(), scores.end()) - scores.begin());
  ScoreRanking ranking{best, best, 0};
  double second_score = -999999.0;
  for (int i = 0; i < Count(scores); ++i) {
    // For scores 5, 9, 9 this ends with best 1, second 2 and margin 0. Scores of -999999 or less
    // cannot become second.
    if (i == best || scores[i] <= second_score) continue;
    second_score = scores[i];
    ranking = {best, i, scores[best] - second_score};
  }
  return ranking;
}

}  // namespace yelm
