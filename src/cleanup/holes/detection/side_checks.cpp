/*
 * Weighs detected holes against the others along the same side of the page and gives doubtful ones
 * a rejected or discarded kind. Nothing is removed from the span: only `kind` changes, and each
 * check acts only on entries for which is_hole() holds. The two rejecting checks count per side
 * before they change anything, so the order of the entries has no effect on the outcome.
 */
#include "cleanup/holes/detection/side_checks.h"

namespace yelm {
namespace {

bool LiesAlong(const HoleEntry& hole, Side side) { return (hole.sides & SideBit(side)) != 0; }

PerSide<int> CountPerSide(std::span<const HoleEntry> holes, auto counts) {
  PerSide<int> totals;
  for (const HoleEntry& hole : holes) {
    // A hole with two side bits, as in a corner, counts once for each of those sides.
    for (const Side side : kSides) totals[side] += counts(hole) && LiesAlong(hole, side) ? 1 : 0;
  }
  return totals;
}

void Reject(HoleEntry& hole) {
  hole.kind = hole.kind == HoleKind::kRound ? HoleKind::kRejectedRound : HoleKind::kRejectedRectangular;
}

// A hole in a corner has company if it has some along either side.
bool IsSingle(const HoleEntry& hole, const PerSide<int>& totals) {
  return std::ranges::any_of(kSides, [&](Side own) {
    // A corner hole that is alone on the left but one of three along the top is not single: the
    // top lies across and has more than one.
    const auto has_company_across = [&](Side other) {
      return IsVertical(other) != IsVertical(own) && LiesAlong(hole, other) && totals[other] > 1;
    };
    return LiesAlong(hole, own) && totals[own] == 1 && std::ranges::none_of(kSides, has_company_across);
  });
}

}  // namespace

void RejectSingleHoles(const HoleSearch& search, std::span<HoleEntry> holes) {
  const PerSide<int> totals = CountPerSide(holes, [](const HoleEntry& hole) { return hole.is_hole(); });
  for (HoleEntry& hole : holes) {
    if (hole.is_hole() && IsSingle(hole, totals) && hole.confidence < search.settings.Min_Single_Hole_Conf)
      Reject(hole);
  }
}

void RejectSmallHoles(const HoleSearch& search, std::span<HoleEntry> holes) {
  const HoleDetectSettings& settings = search.settings;
  const auto is_small = [&](const HoleEntry& hole) {
    const int size = hole.kind == HoleKind::kRound ? hole.diameter : 2 * std::min(hole.half_width, hole.half_height);
    return hole.is_hole() && size < search.Pixels(settings.Small_Hole_Diameter_Thr);
  };
  const PerSide<int> totals = CountPerSide(holes, is_small);
  const auto has_few = [&](Side side) { return totals[side] > 0 && totals[side] < settings.Min_Small_Holes; };
  // Unless some side has small holes but fewer than Min_Small_Holes, the check ends here for both
  // kinds.
  if (std::ranges::none_of(kSides, has_few)) return;
  for (HoleEntry& hole : holes) {
    const int needed = hole.kind == HoleKind::kRound ? settings.Min_Small_Holes : settings.Min_Small_Rect_Holes;
    const auto has_enough = [&](Side side) { return LiesAlong(hole, side) && totals[side] >= needed; };
    if (is_small(hole) && std::ranges::none_of(kSides, has_enough)) Reject(hole);
  }
}

void DiscardHolesOutsideTheirBand(const HoleSearch& search, std::span<HoleEntry> holes) {
  for (HoleEntry& hole : holes) {
    if (!hole.is_hole() || hole.column_state != HoleColumnState::kSingle) continue;
    const HoleBandSettings& kind = hole.kind == HoleKind::kRound ? search.settings.round : search.settings.rectangular;
    // `enabled` is tested first, so no band is asked for a kind that is switched off.
    if (!kind.enabled || !search.BandOf(kind).Contains(hole.center)) hole.kind = HoleKind::kDiscarded;
  }
}

}  // namespace yelm
