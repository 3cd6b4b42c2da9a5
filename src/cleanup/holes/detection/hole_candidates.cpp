/*
 * Finds patches of dark blocks and decides for each whether it is a rectangular hole, a round one
 * or none. MarkDarkBlocks supplies the blocks, which are grouped into patches; each patch is then
 * measured again on the full mask, where its profile gives a box for the fits to start from. A
 * hole that passes gets its sides from the band and is clamped to the mask.
 */
#include "cleanup/holes/detection/hole_candidates.h"

#include "cleanup/holes/detection/dark_blocks.h"
#include "cleanup/holes/detection/rectangular_hole.h"
#include "cleanup/holes/detection/round_hole.h"
#include "imaging/marks/mark_groups.h"

namespace yelm {
namespace {

constexpr int kBlock = kHoleBlockSize;
// Blocks at 300 dpi.
constexpr int kLeastPatchArea = 10;
constexpr int kLeastPatchLength = 4;

// A group of dark blocks.
struct Patch {
  ImageView blocks;
  Rect box;  // in blocks
};

// A patch of 3 by 4 blocks has an aspect of 75 percent. Long streaks fail on this, large dark
// areas on the greatest diameter.
bool PassesBoxTest(const HoleSearch& search, const Patch& patch, int least_aspect_percent) {
  const int shorter = std::min(patch.box.width(), patch.box.height());
  const int longer = std::max(patch.box.width(), patch.box.height());
  return MulDiv(shorter, 100, longer) >= least_aspect_percent &&
         longer * kBlock <= search.Pixels(search.settings.Max_Hole_Diameter);
}

// With two blocks of paper all round.
Rect SurroundingsOf(const Patch& patch, ImageView mask) {
  // The box includes its last block, hence 3 on the far side: blocks 5 to 8 give pixels 24 to 88.
  const Rect& box = patch.box;
  return Rect{(box.left - 2) * kBlock, (box.top - 2) * kBlock, (box.right + 3) * kBlock, (box.bottom + 3) * kBlock}
      .ClippedTo(mask.bounds());
}

// Sets the starting values that both fits work from. The longer side of the box serves as the
// diameter.
void PlaceInBox(const HoleSearch& search, const Rect& box, HoleEntry& hole) {
  hole.box = box;
  hole.center = {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  hole.diameter = std::max(box.width(), box.height());
  hole.side_slope = SideSlope(search.page);
}

// Counts the patch's blocks that lie wholly between the circle and a wider one. Blocks cut by the
// circle do not count, so a high number means that the darkness runs on well past the hole.
int CountDarkBlocksInRing(const Patch& patch, const HoleEntry& hole, int ring_width) {
  const int radius = hole.diameter / 2;
  const auto is_in_ring = [&](Point point) {
    const double squared = Square(point.x - hole.center.x) + Square(point.y - hole.center.y);
    return squared > Square<double>(radius) && squared <= Square<double>(radius + ring_width);
  };
  int count = 0;
  for (int y = patch.box.top; y <= patch.box.bottom; ++y) {
    for (int x = patch.box.left; x <= patch.box.right; ++x) {
      const Tetragon block = ToTetragon(BoundsOf({kBlock, kBlock}).Shifted(x * kBlock, y * kBlock));
      // All four corners must be in the ring; squared distances save taking roots.
      const bool within = std::ranges::all_of(kCorners, [&](Corner corner) { return is_in_ring(block.*corner); });
      if (within && patch.blocks.row(y)[x] == kGrouped) ++count;
    }
  }
  return count;
}

bool IsGoodRectangularHole(const HoleSearch& search, const HoleEntry& hole) {
  return search.common.Contains(hole.center) && hole.diameter >= search.Pixels(search.settings.Min_Hole_Diameter) &&
         hole.confidence >= search.settings.Comp_Hole_Perc_Rect;
}

bool IsGoodRoundHole(const HoleSearch& search, const Patch& patch, const HoleEntry& hole) {
  const HoleDetectSettings& settings = search.settings;
  const Span diameters{search.Pixels(settings.Min_Hole_Diameter), search.Pixels(settings.Max_Hole_Diameter)};
  // The circle must account for enough of the patch: with 10 blocks, or 80 pixels, and 75 percent,
  // the diameter must be at least 60.
  const int patch_length = std::max(patch.box.width(), patch.box.height()) * kBlock;
  return CountDarkBlocksInRing(patch, hole, settings.Margin) <= search.Pixels(settings.Max_Margin_Count) &&
         diameters.Contains(hole.diameter) && hole.diameter >= MulDiv(patch_length, settings.Comp_Hole_Perc, 100) &&
         search.common.Contains(hole.center) && hole.confidence >= settings.Min_Hole_Conf;
}

// The rectangle comes first, because its fit also tells whether the patch is solid enough to be any hole.
std::optional<HoleEntry> RecogniseHole(const HoleSearch& search, const Patch& patch) {
  const HoleDetectSettings& settings = search.settings;
  // This runs before either fit, so a round hole has to meet the rectangle's aspect limit as well
  // as its own.
  if (!PassesBoxTest(search, patch, settings.Hole_Mask_Aspect_Ratio_Rect)) return std::nullopt;
  const HoleProfile profile = AnalyseHoleProfiles(search, SurroundingsOf(patch, search.mask));
  HoleEntry hole;
  PlaceInBox(search, profile.box, hole);
  // Taken before the fit, which may move the centre; IsGoodRectangularHole tests the centre again
  // afterwards.
  const bool lay_in_band = search.common.Contains(hole.center);
  const int core_share = FitRectangularHole(search, profile.excluded, hole);
  if (lay_in_band && core_share > 0 && IsGoodRectangularHole(search, hole)) {
    hole.kind = HoleKind::kRectangular;
    return hole;
  }

  const bool may_be_round = core_share > settings.Core_Threshold_Round && profile.looks_like_hole &&
                            PassesBoxTest(search, patch, settings.Hole_Mask_Aspect_Ratio);
  if (!may_be_round || !search.common.Contains(hole.center)) return std::nullopt;
  // Goes back to the profile's box, so that the round fit does not start from what the rectangular
  // fit left in these fields.
  PlaceInBox(search, profile.box, hole);
  FitRoundHole(search, profile.excluded, hole);
  if (!IsGoodRoundHole(search, patch, hole)) return std::nullopt;
  hole.kind = HoleKind::kRound;
  // Widened only after the tests, which must judge the fitted diameter.
  hole.diameter = std::max(hole.diameter, hole.extent);
  return hole;
}

}  // namespace

Result<Vector<HoleEntry>> FindHoleCandidates(const HoleSearch& search) {
  Image blocks = MarkDarkBlocks(search);
  // The least area is scaled twice because it grows with the square of the resolution: at twice
  // the 300 dpi, 10 blocks become 40. The least lengths are scaled once.
  const GroupingOptions options{.window = {Window::Shape::kCross},
                                .min_width = search.Pixels(kLeastPatchLength),
                                .min_height = search.Pixels(kLeastPatchLength),
                                .min_pixels = search.Pixels(search.Pixels(kLeastPatchArea)),
                                .max_label = MulDiv(blocks.width(), blocks.height(), 4) - 1};
  YELM_ASSIGN(const Vector<MarkGroup> groups, GroupMarkedPixels(blocks, options));

  Vector<HoleEntry> holes;
  for (const MarkGroup& group : groups) {
    std::optional<HoleEntry> hole = RecogniseHole(search, {blocks, group.box});
    if (!hole) continue;
    // The sides are taken from the centre as the fit left it, before clamping.
    hole->sides = search.common.SidesOf(hole->center);
    search.ClampToMask(*hole);
    holes.push_back(*hole);
    // Stops one short of kMaxHoles; later groups are not examined.
    if (Count(holes) == kMaxHoles - 1) break;
  }
  return holes;
}

}  // namespace yelm
