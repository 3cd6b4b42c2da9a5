/*
 * Judges each enabled network's direction votes on their own and then picks one network by how
 * many votes went against its winner; votes of different networks are never added together.
 */
#include "binarize/orientation/orientation_votes.h"

#include <optional>

#include "binarize/orientation/character_components.h"
#include "core/arithmetic.h"

namespace yelm {

OrientationDecision DecideOrientation(const DirectionVotes& votes, int slot, const OrientationSettings& settings) {
  const int best = static_cast<int>(std::max_element(votes.begin(), votes.end()) - votes.begin());
  const auto percent = [&](int turns) { return MulDiv(votes[(best + turns) % 4], 100, votes[best]); };
  const OrientationNetworkSettings& limits = settings.networks[slot];
  // The minimum of 1 also guards the percentages, which divide by the winning votes. Votes of 20,
  // 3, 8 and 1 give 15 and 5 percent across and 40 opposite.
  const bool accepted = votes[best] >= std::max(settings.Min_Acceptance_Count, 1) &&
                        std::max(percent(1), percent(3)) < limits.Max_Cross_Perc && percent(2) <= limits.Max_Opp_Perc;
  return {slot, votes, best, accepted};
}

OrientationDecision ChooseOrientationNetwork(const OrientationVotes& votes, const OrientationSettings& settings) {
  OrientationDecision chosen;
  std::optional<double> least_dissent;
  for (const int slot : EnabledSlots(settings)) {
    const OrientationDecision decision = DecideOrientation(votes[slot], slot, settings);
    const int winning = decision.winning_votes();
    if (winning >= std::max(settings.Min_Acceptance_Count, 1)) {
      const double dissent = static_cast<double>(decision.all_votes() - winning) / winning;
      // An accepted decision gives way only to another accepted one with less dissent; on a tie
      // the lower slot stays.
      if (least_dissent && (dissent >= *least_dissent || (chosen.accepted && !decision.accepted))) continue;
      chosen = decision;
      least_dissent = dissent;
    } else if (!least_dissent && winning > chosen.winning_votes()) {
      chosen = decision;
    }
  }
  return chosen;
}

}  // namespace yelm
