/*
 * A grey or colour image is first turned into a bitonal mask of its dark places, while a bitonal
 * image serves as its own mask. The mask is brought to a working resolution, and one list of holes
 * then passes through the stages in turn: candidates are gathered, rejected, completed into
 * columns along each side and filtered by band. Scaling back comes last, because the stages work
 * in mask pixels while the caller gets image pixels.
 */
#include "cleanup/holes/detection/hole_detector.h"

#include "cleanup/holes/detection/hole_candidates.h"
#include "cleanup/holes/detection/hole_columns.h"
#include "cleanup/holes/detection/hole_mask.h"
#include "cleanup/holes/detection/side_checks.h"
#include "cleanup/page_lengths.h"
#include "imaging/scaling/bitonal_scaling.h"

namespace yelm {
namespace {

constexpr int kLightestDarkBacking = 128;
constexpr uint8_t kAssumedHoleLevel = 64;

// The shapes are judged at 160 to 450 dpi.
double WorkingScale(int dpi) { return dpi < 80 ? 4 : dpi < 160 ? 2 : dpi < 450 ? 1 : 0.5; }

// Empty for a scale of 1.
Result<Image> ScaledMask(ImageView mask, double scale) {
  if (scale == 1) return Image();
  return scale < 1 ? SubsampleBitonalByTwo(mask) : EnlargeBitonalByInteger(mask, TruncToInt(scale));
}

void ScaleBack(double scale, HoleEntry& hole) {
  for (int* field : {&hole.box.left, &hole.box.top, &hole.box.right, &hole.box.bottom, &hole.center.x, &hole.center.y,
                     &hole.diameter, &hole.half_width, &hole.half_height}) {
    *field = TruncToInt(*field / scale + 0.5);
  }
}

Result<Vector<HoleEntry>> FindHolesInMask(const HoleDetectSettings& settings, ImageView mask, Tetragon page) {
  const double scale = WorkingScale(mask.x_dpi());
  YELM_ASSIGN(const Image scaled, ScaledMask(mask, scale));
  ScaleTetragon(page, scale, scale);
  // The search views `scaled`, which must therefore outlive it. A scale of 0.5 truncates to 0, so
  // the enlargement is held at 1.
  const HoleSearch search(settings, scaled.empty() ? mask : ImageView(scaled), std::max(1, TruncToInt(scale)), page);

  YELM_ASSIGN(Vector<HoleEntry> holes, FindHoleCandidates(search));
  RejectSingleHoles(search, holes);
  RejectSmallHoles(search, holes);
  if (settings.column.enabled) {
    for (const Side side : kSides) CompleteHoleColumns(search, side, holes);
  }
  DiscardHolesOutsideTheirBand(search, holes);
  for (HoleEntry& hole : holes) ScaleBack(scale, hole);
  return holes;
}

}  // namespace

Result<HolesInfo> DetectPunchHoles(const HoleDetectSettings& settings, ImageView image, Tetragon page,
                                   ScannerBkgInfo backing) {
  // Past this level the given outline is dropped too: the whole image counts as page.
  if (backing.median[kBlue] > kLightestDarkBacking) {
    page = ToTetragon({0, 0, image.width(), image.height()});
    backing.median.fill(kAssumedHoleLevel);
  }
  const HoleMask mask = image.is_bitonal() ? HoleMask() : BuildHoleMask(settings, image, page, backing);
  HolesInfo holes{mask.threshold};
  // HoleSearch needs an enabled kind, so without one the threshold is returned alone.
  if (std::ranges::none_of(settings.bands(), &HoleBandSettings::enabled)) return holes;
  YELM_ASSIGN(holes.entries, FindHolesInMask(settings, image.is_bitonal() ? image : ImageView(mask.image), page));
  return holes;
}

}  // namespace yelm
