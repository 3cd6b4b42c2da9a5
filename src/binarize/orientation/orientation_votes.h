// From the networks' votes to a direction.
#pragma once

#include <array>

#include "networks/network.h"
#include "records/orientation.h"

namespace yelm {

// For up, right, down and left: where the tops of the characters point.
using DirectionVotes = std::array<int, 4>;
// By the slot of the network that cast them.
using OrientationVotes = std::array<DirectionVotes, kNetworkSlots>;

struct OrientationDecision {
  int slot = 0;  // 0 when no network has voted
  DirectionVotes votes{};
  int direction = 0;
  bool accepted = false;

  int winning_votes() const { return votes[direction]; }
  int all_votes() const { return votes[0] + votes[1] + votes[2] + votes[3]; }
};

// The direction with most votes, which is accepted when they are enough and the others stay far enough behind.
OrientationDecision DecideOrientation(const DirectionVotes& votes, int slot, const OrientationSettings& settings);
// The decision of the network whose votes are clearest: that is the one trained on the page's script.
OrientationDecision ChooseOrientationNetwork(const OrientationVotes& votes, const OrientationSettings& settings);

}  // namespace yelm
