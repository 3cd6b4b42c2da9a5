/*
 * Joins regions greedily, always taking the pair whose common box wastes least. The lower of the
 * two in the list takes over the other's blocks, then any region inside the grown box, and then
 * the ends of regions that reach into it. Grid and list change first, and the costs catch up by
 * comparing boxes, so Follow has to run before Cheapest is asked again. Costs are filed under
 * slots fixed at the start, because positions in the list shift as regions vanish.
 */
#include "binarize/pictures/region_merging.h"

namespace yelm {
namespace {

// Merging takes cubic time, and a page with more regions than can be reported is noise anyway.
constexpr int kMaxRegionsToMerge = 1000;

// The end of `other` that reaches into `box` from one side while staying within its breadth; else empty.
Rect Intrusion(const Rect& box, const Rect& other, Side side) {
  if (!IsVertical(side))
    return Intrusion(box.Transposed(), other.Transposed(), IsNearSide(side) ? Side::kLeft : Side::kRight).Transposed();
  // A box over columns 10 to 20 and another over 15 to 30 give 15 to 20 for the near side, and
  // nothing for the far side, as 30 lies outside.
  if (other.top < box.top || other.bottom > box.bottom) return {};
  if (!box.columns().Contains(IsNearSide(side) ? other.left : other.right)) return {};
  return IsNearSide(side) ? Rect{other.left, other.top, box.right, other.bottom}
                          : Rect{box.left, other.top, other.right, other.bottom};
}

// What merging each pair would waste. Only what a changed box touches is priced again.
class PairCosts {
 public:
  PairCosts(const BlockRegions& regions, int combine_gain)
      : costs_({Count(regions), Count(regions)}), boxes_(regions.size()), combine_gain_(combine_gain) {
    for (int slot = 0; slot < Count(regions); ++slot) slot_of_id_[regions[slot].id] = slot;
    // All boxes are still empty, so every region counts as changed and gets priced against those
    // entered before it.
    Follow(regions);
  }

  void Follow(const BlockRegions& regions) {
    Vector<Rect> boxes(boxes_.size());
    // A region that has gone keeps an empty box here, which makes Change withdraw its credit from
    // the other pairs.
    for (const BlockRegion& region : regions) boxes[slot_of_id_[region.id]] = region.box;
    for (int slot = 0; slot < Count(boxes); ++slot) {
      if (boxes[slot] != boxes_[slot]) Change(slot, boxes[slot]);
    }
  }

  std::optional<std::pair<int, int>> Cheapest(const BlockRegions& regions) {
    Vector<int> slots;
    for (const BlockRegion& region : regions) slots.push_back(slot_of_id_[region.id]);
    std::optional<std::pair<int, int>> pair;
    int64_t least = combine_gain_;
    for (int a = 0; a < Count(slots); ++a) {
      for (int b = a + 1; b < Count(slots); ++b) {
        // The limit itself is too much, and among equal pairs the first one stays.
        if (Cost(slots[a], slots[b]) >= least) continue;
        least = Cost(slots[a], slots[b]);
        pair = {a, b};
      }
    }
    return pair;
  }

 private:
  // Half of the table is used, so the order of the two slots does not matter.
  int64_t& Cost(int a, int b) { return costs_(std::max(a, b), std::min(a, b)); }

  // Area that a third region fills is not wasted.
  int64_t Credit(const Rect& united, const Rect& third) const {
    if (third.empty() || third.ClippedTo(united).empty()) return 0;
    // Handled before the sides, since Intrusion would run past the end of a contained box. The
    // extra gain favours a merge that swallows a third region, and a cost may become negative.
    if (united.Contains(third)) return third.area() + combine_gain_;
    int64_t credit = 0;
    for (const Side side : kSides) credit += Intrusion(united, third, side).area();
    return credit;
  }

  void Change(int slot, const Rect& box) {
    const Rect old_box = std::exchange(boxes_[slot], box);
    for (int a = 0; a < Count(boxes_); ++a) {
      if (a == slot || boxes_[a].empty()) continue;
      const Rect with_slot = boxes_[a].UnitedWith(box);
      // Two boxes of 4 by 4 with a gap of one column between them cost 9 * 4 - 16 - 16 = 4 before
      // credits.
      int64_t cost = with_slot.area() - boxes_[a].area() - box.area();
      for (int b = 0; b < Count(boxes_); ++b) {
        if (b == slot || b == a || boxes_[b].empty()) continue;
        cost -= Credit(with_slot, boxes_[b]);
        const Rect united = boxes_[a].UnitedWith(boxes_[b]);
        // Pairs without this slot need just the difference between its old and new credit. The
        // condition visits each pair once.
        if (b > a) Cost(a, b) += Credit(united, old_box) - Credit(united, box);
      }
      Cost(a, slot) = cost;
    }
  }

  Grid<int64_t> costs_;
  Vector<Rect> boxes_;  // as priced; empty for a region that has gone
  Map<int, int> slot_of_id_;
  int combine_gain_;
};

// Returns the index of the merged region, which is the lower of the two.
int AbsorbRegion(BlockGrid& grid, BlockRegions& regions, int a, int b) {
  BlockRegion& kept = regions[std::min(a, b)];
  const BlockRegion& other = regions[std::max(a, b)];
  kept.count += RenameBlocks(grid, other.box, other.id, kept.id);
  kept.box = kept.box.UnitedWith(other.box);
  // Comes last, because `other` refers into the list that shrinks here.
  RemoveRegion(regions, std::max(a, b));
  return std::min(a, b);
}

void TrimOverlappingRegion(BlockGrid& grid, BlockRegion& merged, BlockRegion& other) {
  for (const Side side : kSides) {
    const Rect intrusion = Intrusion(merged.box, other.box, side);
    // An earlier side may have taken the last block of `other`. The merged box stays as it is,
    // since an intrusion lies within it.
    if (other.count == 0 || intrusion.empty()) continue;
    merged.count += RenameBlocks(grid, intrusion, other.id, merged.id);
    RecountRegion(grid, other);
  }
}

}  // namespace

void MergeRegionPairs(BlockGrid& grid, BlockRegions& regions, int combine_gain) {
  if (Count(regions) > kMaxRegionsToMerge) return;
  PairCosts costs(regions, combine_gain);
  while (const auto pair = costs.Cheapest(regions)) {
    int kept = AbsorbRegion(grid, regions, pair->first, pair->second);
    // One pass is enough, as absorbing a contained region does not enlarge the box. `kept` can
    // move to a lower index.
    for (int index = 0; index < Count(regions);) {
      if (index != kept && regions[kept].box.Contains(regions[index].box)) {
        kept = AbsorbRegion(grid, regions, kept, index);
      } else {
        ++index;
      }
    }
    for (int index = 0; index < Count(regions); ++index) {
      if (index != kept) TrimOverlappingRegion(grid, regions[kept], regions[index]);
    }
    // Emptied regions wait until here, so that `kept` and the loop's indexes stay valid during the
    // trimming.
    std::erase_if(regions, [](const BlockRegion& region) { return region.count == 0; });
    costs.Follow(regions);
  }
}

}  // namespace yelm
