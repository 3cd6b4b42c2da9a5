/*
 * Finds how the print of one side must move to lie on its ghost on the other side, and maps points
 * back through that move. RegisterSides takes a rough horizontal map from the two page outlines,
 * uses it to predict where blocks of print should appear in the ghost, and searches around each
 * prediction for the best shift. The shifts found, placed at the centres of their blocks, are then
 * fitted by two planes, one for the movement across and one for the movement down. Searching
 * happens on the half-size print maps, while outlines, samples and the resulting map are in pixels
 * of the full images, so kStep has to be applied at each crossing.
 */
#include "cleanup/blank/side_registration.h"

#include "cleanup/page_lengths.h"

namespace yelm {
namespace {

// Pixels of the images for each pixel of the print maps.
constexpr int kStep = 2;
// The feed slips little, so blocks are sought only this far up and down. Pixels of the images.
constexpr int kVerticalReach = 4;
// Exclusive, so 127 is dark and 128 is not. It decides both what counts as print and what counts
// as ghost.
constexpr int kDarkBelow = 128;
// In pixels of the images, as are the shifts that are fitted.
constexpr double kFitTolerance = 2;
constexpr int kLeastSupportTenths = 4;
constexpr double kLeastDeterminant = 1e-7;

// What the left and right edges of the two outlines suggest, in pixels of the images.
struct InitialMap {
  Span source_columns;
  double scale = 1;
  int offset = 0;
  int reach = 0;  // how far sideways the truth may be
};

struct BlockShifts {
  Vector<HeightSample> across;
  Vector<HeightSample> down;
};

// Averages the top and bottom corner of each side edge, so a slanted edge is represented by its
// middle. Corners at 101 and 104 give 205.5, cut to 205 and halved to 102.
Span EdgeColumnsOf(const Tetragon& page) {
  return {TruncToInt(page.top_left.x + page.bottom_left.x + 0.5) / 2,
          TruncToInt(page.top_right.x + page.bottom_right.x + 0.5) / 2};
}

// Stretches and moves the source's edge columns onto the candidate's. The offset is what is left
// after scaling: edges at 100 and 1100 that should land on 150 and 1150 give scale 1 and offset
// 50.
InitialMap MapFromOutlines(const BlankPageSettings& settings, const RegisteredSide& source,
                           const RegisteredSide& candidate) {
  const Span from = EdgeColumnsOf(source.page);
  const Span to = EdgeColumnsOf(candidate.page);
  const int dpi = candidate.image.x_dpi();
  // The divisor is kept at 1 or more, so an outline without width cannot divide by zero. It yields
  // an extreme scale instead, which the next test is there to catch.
  const double scale = static_cast<double>(to.last - to.first) / std::max(1, from.last - from.first);
  // Outlines whose widths disagree this much are not used at all. The map falls back to the
  // identity over the full width of the source, with its own search distance because no edge
  // guides it.
  if (scale > 1 + settings.Max_Stretch_Factor || scale < 1 - settings.Max_Stretch_Factor) {
    return {.source_columns = source.image.bounds().columns(), .reach = PixelsAt(dpi, settings.X_Look_Dist_2)};
  }
  // An error in the scale grows with the distance from the edges, so the search must reach at
  // least half of the total stretch. A scale of 1.01 on a width of 2000 asks for about 10 pixels.
  const int stretch = WholePixels(std::abs(scale - 1) * candidate.image.width() * 0.5);
  return {from, scale, SaturateToInt(int64_t{to.first} - RoundToInt(from.first * scale)),
          std::max(PixelsAt(dpi, settings.X_Look_Dist_1), stretch)};
}

void CollectDarkPixels(ImageView print, Rect block, Vector<PixelPoint>& dark) {
  dark.clear();
  block = block.ClippedTo(print.bounds());
  for (int y = block.top; y <= block.bottom; ++y) {
    for (int x = block.left; x <= block.right; ++x) {
      if (print.row(y)[x] < kDarkBelow) dark.push_back({x, y});
    }
  }
}

// A block scores 1 for each pixel that agrees, -1 for print without a ghost and 0 for a ghost without print. This is
// that score less its value on white paper, which is the same at every position.
int ScoreAt(ImageView ghost, const Rect& block, std::span<const PixelPoint> dark, PixelPoint shift) {
  const Rect covered = block.Shifted(shift.x, shift.y).ClippedTo(ghost.bounds());
  int score = 0;
  for (int y = covered.top; y <= covered.bottom; ++y) {
    for (int x = covered.left; x <= covered.right; ++x) score -= ghost.row(y)[x] < kDarkBelow ? 1 : 0;
  }
  for (const PixelPoint pixel : dark) {
    const PixelPoint at{pixel.x + shift.x, pixel.y + shift.y};
    if (covered.Contains(at.x, at.y) && ghost.row(at.y)[at.x] < kDarkBelow) score += 3;
  }
  return score;
}

// Nothing when the best shift lies on the border of those tried, since a better one may lie beyond.
std::optional<PixelPoint> FindBestShift(ImageView ghost, const Rect& block, std::span<const PixelPoint> dark,
                                        const Rect& shifts) {
  PixelPoint best{shifts.left, shifts.top};
  int best_score = INT_MIN;
  for (int dy = shifts.top; dy <= shifts.bottom; ++dy) {
    for (int dx = shifts.left; dx <= shifts.right; ++dx) {
      const int score = ScoreAt(ghost, block, dark, {dx, dy});
      // Ties keep the shift tried first. Where there is no ghost at all, each shift scores 0 and
      // the first one, a corner of the range, stays best, so the caller gets nothing.
      if (score <= best_score) continue;
      best_score = score;
      best = {dx, dy};
    }
  }
  return shifts.Grown(-1, -1).Contains(best.x, best.y) ? std::optional(best) : std::nullopt;
}

BlockShifts MatchBlocks(const BlankPageSettings& settings, ImageView print, ImageView ghost, const InitialMap& initial,
                        int64_t max_blocks) {
  const Resolution dpi{kStep * print.x_dpi(), kStep * print.y_dpi()};
  const Size full{PixelsAt(dpi.x, settings.Match_Block_Width), PixelsAt(dpi.y, settings.Match_Block_Height)};
  const Size size{std::max(1, full.width / kStep), std::max(1, full.height / kStep)};
  // The setting is a count per area, so it is converted once for each direction and then divided
  // by kStep twice to suit the half-size map.
  const int needed = PixelsAt(dpi.y, PixelsAt(dpi.x, settings.Min_Block_Count)) / kStep / kStep;
  const PixelPoint reach{std::min(initial.reach / kStep, ghost.width()), kVerticalReach / kStep};
  const Span lefts{(initial.source_columns.first + full.width) / kStep,
                   std::min((initial.source_columns.last - 2 * full.width) / kStep, print.width()) - 1};
  const Span ghost_lefts{reach.y, ghost.width() - (full.width + kVerticalReach) / kStep - 1};

  BlockShifts shifts;
  Vector<PixelPoint> dark;
  // Starting at reach.y and stopping short of the bottom leaves room for the vertical search on
  // both ends.
  for (int top = reach.y; top < print.height() - (kVerticalReach + full.height) / kStep; top += size.height) {
    for (int left = lefts.first; left <= lefts.last && Count(shifts.across) < max_blocks; left += size.width) {
      const Rect block = BoundsOf(size).Shifted(left, top);
      CollectDarkPixels(print, block, dark);
      // The offset is in pixels of the images and left in pixels of the map, hence the division of
      // the offset alone.
      const int predicted = WholePixels(left * initial.scale) + initial.offset / kStep;
      if (Count(dark) < needed || !ghost_lefts.Contains(predicted)) continue;
      const Rect tried = Rect{0, 0, 0, 0}.Shifted(predicted - left, 0).Grown(reach.x, reach.y);
      const std::optional<PixelPoint> shift = FindBestShift(ghost, block, dark, tried);
      if (!shift) continue;
      const auto in_image = [](int position) { return kStep * position + kStep / 2; };
      const PixelPoint centre{in_image(left) + full.width / 2, in_image(top) + full.height / 2};
      shifts.across.emplace_back(centre.x, centre.y, in_image(shift->x));
      shifts.down.emplace_back(centre.x, centre.y, in_image(shift->y));
    }
  }
  return shifts;
}

}  // namespace

SideRegistration RegisterSides(const BlankPageSettings& settings, const RegisteredSide& source,
                               const RegisteredSide& candidate, int64_t max_blocks) {
  const InitialMap initial = MapFromOutlines(settings, source, candidate);
  const BlockShifts shifts = MatchBlocks(settings, source.print, candidate.print, initial, max_blocks);
  // Four tenths of the matched blocks must agree on a plane: 20 out of 50.
  const int support = MulDiv(Count(shifts.across), kLeastSupportTenths, 10);
  return {FitRobustPlane(shifts.across, support, kFitTolerance), FitRobustPlane(shifts.down, support, kFitTolerance)};
}

// Solves the two equations of the forward map, in which a point gains a * x + b * y + c in each
// direction, by Cramer's rule. With only c set, to 6 across and 2 down, the point (106, 52) goes
// back to (100, 50).
PixelPoint InverseMapPoint(const SideRegistration& map, int x, int y) {
  const double x_scale = 1 + map.across.a;
  const double y_scale = 1 + map.down.b;
  const double determinant = x_scale * y_scale - map.across.b * map.down.a;
  // A map that squeezes the plane nearly flat has no usable inverse, so the point is returned
  // where it is.
  if (std::abs(determinant) <= kLeastDeterminant) return {x, y};
  const Point moved{x - map.across.c, y - map.down.c};
  return {RoundToInt((moved.x * y_scale - moved.y * map.across.b) / determinant),
          RoundToInt((moved.y * x_scale - moved.x * map.down.a) / determinant)};
}

}  // namespace yelm
