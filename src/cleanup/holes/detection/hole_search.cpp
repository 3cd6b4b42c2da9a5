/*
 * Turns the settings and the page's outline into rings against which points are tested. The
 * constructor derives two rings that serve the enabled kinds together, and BandOf gives the
 * narrower one of a single kind. Lengths are converted to the mask's resolution before the outline
 * is moved.
 */
#include "cleanup/holes/detection/hole_search.h"

#include "imaging/geometry/measures.h"

namespace yelm {
namespace {

Tetragon Inset(const Tetragon& page, int pixels) { return MovedInwards(page, WholePixels(pixels * TiltFactor(page))); }

}  // namespace

// The middle of the inner outline tells which sign means inwards, so the direction of its sides
// does not matter. A point on a side's line counts as beyond it, and one near a corner can have
// two bits.
int HoleBand::SidesOf(PixelPoint point) const {
  const Point middle = Midpoint(end.top_left, end.bottom_right);
  int sides = 0;
  for (const Side side : kSides) {
    const auto [from, to] = SideOf(end, side);
    const int inwards = ComputeSignedPointLineDistance(from, to, middle) > 0 ? 1 : -1;
    if (ComputeSignedPointLineDistance(from, to, ToPoint(point)) * inwards <= 0) sides |= SideBit(side);
  }
  return sides;
}

HoleSearch::HoleSearch(const HoleDetectSettings& wanted, ImageView working_mask, int scale, const Tetragon& outline)
    : settings(wanted), mask(working_mask), enlargement(scale), page(outline) {
  // The inverted start lets the first enabled kind set both ends.
  Span step_in{INT_MAX, INT_MIN};
  int widest = INT_MIN;
  int deepest = INT_MIN;
  for (const HoleBandSettings& kind : settings.bands()) {
    if (!kind.enabled) continue;
    step_in = {std::min(step_in.first, kind.step_in), std::max(step_in.last, kind.step_in)};
    widest = std::max(widest, kind.width);
    // Steps of 15 and 100 with widths of 310 and 150 give 325 here, while `reach` adds the largest
    // of each, 100 + 310.
    deepest = std::max(deepest, kind.step_in + kind.width);
  }
  reach = {Inset(page, -settings.Margin),
           Inset(page, settings.Margin + Pixels(settings.Max_Hole_Diameter) + Pixels(step_in.last) + Pixels(widest))};
  common = {Inset(page, Pixels(step_in.first)), Inset(page, Pixels(deepest))};
}

HoleBand HoleSearch::BandOf(const HoleBandSettings& kind) const {
  return {MovedInwards(page, MarginStep(page, kind.step_in, mask.x_dpi())),
          Inset(page, Pixels(kind.step_in) + Pixels(kind.width))};
}

void HoleSearch::ClampToMask(HoleEntry& hole) const {
  for (int* x : {&hole.box.left, &hole.box.right, &hole.center.x}) *x = std::clamp(*x, 0, mask.width() - 1);
  for (int* y : {&hole.box.top, &hole.box.bottom, &hole.center.y}) *y = std::clamp(*y, 0, mask.height() - 1);
}

}  // namespace yelm
