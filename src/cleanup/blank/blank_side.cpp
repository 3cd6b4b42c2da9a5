/*
 * Judges one side by painting away what is not content and counting what remains. A bitonal side
 * has its holes painted white and its specks removed. A gray or colour side first has its paper
 * colour measured, which then covers backing and holes and is the reference for the count. The
 * working image is changed in place, even where the side is passed as const.
 */
#include "cleanup/blank/blank_side.h"

#include "cleanup/blank/content_count.h"
#include "cleanup/page_lengths.h"
#include "imaging/bitonal/despeckle.h"
#include "imaging/color/tetragon_levels.h"
#include "imaging/drawing/fills.h"
#include "imaging/filters/background_maps.h"

namespace yelm {
namespace {

constexpr int kHoleMargin = 24;  // at 300 dpi

// Equal coordinates count as crossed too, so an outline without height or width is refused.
bool HasCrossedSides(const Tetragon& outline) {
  const auto& [top_left, top_right, bottom_left, bottom_right] = outline;
  return top_left.y >= bottom_left.y || top_right.y >= bottom_right.y || bottom_left.x >= bottom_right.x ||
         top_left.x >= top_right.x;
}

Result<bool> HasBitonalContent(const SheetSide& side) {
  const BlankPageSettings& settings = side.settings;
  if (settings.Holes) PaintHolesWithColor(side.image, side.holes, {kWhite, kWhite, kWhite});
  if (settings.Despeck_Size > 0 || settings.Despeck_Thickness > 0 || settings.Despeck_Length > 0) {
    const Size dirt[] = {{settings.Despeck_Thickness, settings.Despeck_Length},
                         {settings.Despeck_Length, settings.Despeck_Thickness},
                         {settings.Despeck_Size, settings.Despeck_Size}};
    YELM_TRY(RemoveSmallComponents(side.image, dirt, Connectivity::kEight));
  }
  return CountContentBitonal(settings, side.image, side.page);
}

Status PaintOverBacking(const SheetSide& side, Bgr paper) {
  const BlankPageSettings& settings = side.settings;
  // Color_Edge counts steps of 8 levels, so 4 times its value is half the distance that makes a
  // pixel foreground. With the defaults the tolerance is the smaller of 64 and 28, and a backing
  // level of 10 gives limits of 0 and 38.
  const int tolerance = std::min(settings.Scanner_Bkg_Diff, 4 * settings.Color_Edge);
  ChannelLimits limits;
  for (const int channel : {kBlue, kGreen, kRed}) {
    limits.lower[channel] = ClampToByte(side.backing[channel] - tolerance);
    limits.upper[channel] = ClampToByte(side.backing[channel] + tolerance);
  }
  const BorderMaskOptions options{.growth = settings.Scanner_Bkg_Fill_Dist,
                                  .streak_percentage = settings.Scanner_Bkg_Picture_Reject_Coe};
  YELM_ASSIGN(const Image mask, BuildBorderBackgroundMask(side.image, limits, options));
  PaintMaskWithColor(side.image, mask, paper);
  return kOk;
}

Result<bool> HasToneContent(const SheetSide& side) {
  // Measured before anything is painted, since both paintings and the count need this colour.
  const Bgr paper = BuildHistogramInShrunkTetragon(side.image, side.page, side.settings.Step_In);
  if (side.settings.Scanner_Bkg_Detect) YELM_TRY(PaintOverBacking(side, paper));
  if (side.settings.Holes) PaintHolesWithColor(side.image, side.holes, paper);
  return CountContentColor(side.settings, side.image, side.page, paper);
}

}  // namespace

Status DetectBlankSide(SheetSide& side) {
  if (side.image.x_dpi() < 1 || side.image.y_dpi() < 1) return kBadResolution;
  if (HasCrossedSides(side.page)) return kInvalidParameter;
  YELM_ASSIGN(const bool has_content, side.image.is_bitonal() ? HasBitonalContent(side) : HasToneContent(side));
  // Reached only when the count succeeded; an error leaves the flag as it was.
  side.blank = !has_content;
  return kOk;
}

void PaintHolesWithColor(MutableImageView image, std::span<const HoleEntry> holes, Bgr color) {
  for (const HoleEntry& hole : holes) {
    // The margin is added to the diameter: 24 pixels at 300 dpi, 12 at 150. Entries that are not
    // holes are passed over.
    if (hole.is_hole()) FillDisc(image, hole.center, hole.diameter + PixelsAt(image.x_dpi(), kHoleMargin), color);
  }
}

}  // namespace yelm
