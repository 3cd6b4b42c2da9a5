/*
 * Paints over the holes of a page one after another, each with colours sampled around it just
 * before. Rectangular holes get a tilted polygon in the commonest colour, round ones a plain disc
 * or, on grey and colour images, a blended one. As all of them work on the same image, a later
 * hole may sample what was painted for a close neighbour.
 */
#include "cleanup/holes/filling/hole_fill.h"

#include "cleanup/holes/filling/blended_fill.h"
#include "cleanup/page_lengths.h"
#include "imaging/drawing/fills.h"

namespace yelm {
namespace {

// The rectangle, tilted with the page, that touches all four sides of the hole's box.
Tetragon TiltedOutlineOf(const HoleEntry& hole) {
  const auto [top_left, top_right, bottom_left, bottom_right] = ToTetragon(hole.box);
  const double tilt = std::abs(hole.side_slope);
  // From a tilt of 1 on, the divisor below would be zero or negative.
  if (tilt >= 1) return ToTetragon(hole.box);
  // Solves box width = width + height * tilt and box height = height + width * tilt. A box of 100
  // by 50 with a tilt of 0.1 gives about 96 by 40.4.
  const double width = (hole.box.width() - hole.box.height() * tilt) / (1 - Square(tilt));
  const double height = hole.box.height() - width * tilt;
  if (hole.side_slope >= 0) {
    return {top_left + Point{0, width * tilt}, top_left + Point{width, 0}, bottom_left + Point{height * tilt, 0},
            top_right + Point{0, height}};
  }
  return {top_left + Point{height * tilt, 0}, top_right + Point{0, width * tilt}, top_left + Point{0, height},
          bottom_left + Point{width, 0}};
}

void FillRotatedRectHole(MutableImageView image, int margin, const HoleEntry& hole, Bgr color) {
  // A negative inward step moves the outline outwards.
  FillPolygon(image, MovedInwards(TiltedOutlineOf(hole), -margin), hole.box.Grown(margin, margin), color);
}

}  // namespace

Status FillPunchHoles(const HoleFillSettings& settings, const Tetragon& page, const HolesInfo& holes,
                      MutableImageView image) {
  if (holes.entries.empty()) return kOk;
  const int dpi = image.x_dpi();
  if (dpi < 1 || image.y_dpi() < 1) return kBadResolution;
  const Tetragon paper = MovedInwards(page, MarginStep(page, settings.Step_In_Dist, dpi));
  // The fixed seed makes the same page come out the same each time.
  Random random(1);
  for (const HoleEntry& hole : holes.entries) {
    if (!hole.is_hole()) continue;
    const int diameter = hole.diameter + PixelsAt(dpi, settings.Delta_Diameter);
    const Disc disc{hole.center, diameter / 2};
    const LocalColors colors = EstimateLocalBackground(image, paper, disc, hole.diameter, settings.Max_Num_Local_Bkg);
    if (hole.kind == HoleKind::kRectangular) {
      FillRotatedRectHole(image, PixelsAt(dpi, settings.Rect_Margin), hole, colors[0].color);
    } else if (settings.Fill_Type == kBlendedFill && !image.is_bitonal()) {
      BlendRoundHole(image, disc, colors, ChooseBackgroundColours(settings, image, disc, colors), settings.Smooth_Dist,
                     random);
    } else {
      FillDisc(image, hole.center, diameter, colors[0].color);
    }
  }
  return kOk;
}

}  // namespace yelm
