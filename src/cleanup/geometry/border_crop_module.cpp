/*
 * Cuts a strip of equal width off all four sides of the page image when straightening, cropping
 * and edge cleanup are requested. BorderOf turns the settings into a width for a given image,
 * where 0 means leave it alone. After the page is cropped, its geometric results move by the same
 * distance, and the companion images are trimmed by widths worked out for themselves.
 */
#include "cleanup/geometry/border_crop_module.h"

#include "cleanup/geometry/window_copy.h"
#include "cleanup/page_changes.h"
#include "core/arithmetic.h"
#include "core/settings_reader.h"

namespace yelm::CBrdCrop {
namespace {

constexpr int kProratingDpi = 200;
constexpr int kSmallestRemainder = 25;  // pixels; an image that would keep less is left whole
constexpr int kThinnestBorder = 2;

struct CropSettings {
  bool prorate = false;
  // When prorated, this counts pixels at kProratingDpi, so 8 becomes 12 at 300 dpi.
  int distance = 8;  // pixels
};

// The edge switch in the common bag counts as on when it is missing. Pages from a scanner in use
// must be bitonal unless colour control is on; with no image to look at, that condition is taken
// as met.
bool ShouldCropBorders(const AttributeStore& store) {
  const Bag bag = store.image_bag();
  const bool requested = store.IsOn(bag, "auto_deskew") && store.IsOn(bag, "auto_crop") &&
                         store.GetIntAttribute(Bag::kCommon, "auto_deskew_edges").value_or(1) == 1 &&
                         store.IsOn(bag, "EdgeCleanup.enable") &&
                         !store.IsNonZero(bag, "ZrvScsi.Edge.Cleanup.Complete");
  const bool bitonal_only =
      store.IsNonZero(bag, "zrvscsi_scanner_inuse") && !store.IsNonZero(bag, "Edge.Cleanup.Color.Control");
  const Image* image = store.FindImageAttribute(bag, kPageImageKey);
  return requested && (!bitonal_only || image == nullptr || image->is_bitonal());
}

bool GetYRMEnableFromAttributeStore(const AttributeStore& store) {
  return !store.IsNonZero(Bag::kCommon, "WZT.ManualClip.Enable") && ShouldCropBorders(store);
}

CropSettings YRM_LoadSettings(const AttributeStore& store, Bag bag) {
  CropSettings settings;
  const SettingsReader read(store, bag);
  read("CBrdCrop.Crop_Dist_Prorate_for_DPI.BOOL", settings.prorate);
  read("CBrdCrop.Crop_Dist.Int", settings.distance);
  return settings;
}

// 0 when nothing is to be cut.
Result<int> BorderOf(const CropSettings& settings, ImageView image) {
  if (image.x_dpi() < 1 || image.y_dpi() < 1) return Unmapped(kBadResolution);
  const int border = settings.prorate ? MulDiv(settings.distance, image.x_dpi(), kProratingDpi) : settings.distance;
  // Widened to 64 bits, so doubling a huge border cannot overflow. With a border of 8, a shorter
  // side of 41 leaves 25 and is cropped, while 40 leaves 24 and is not.
  const int64_t remainder = std::min(image.width(), image.height()) - 2 * int64_t{border};
  if (settings.distance < 1 || remainder < kSmallestRemainder) return 0;
  if (border < kThinnestBorder) return Unmapped(kInvalidParameter);
  return border;
}

// A border of 12 turns 100 by 80 pixels into 76 by 56.
Image CropBorders(ImageView image, int border) {
  Image cropped(image.bounds().Grown(-border, -border).size(), image.format(), image.resolution(), kWhite);
  CopyWindow(image, {border, border}, cropped);
  return cropped;
}

Status Process(ModulePage& page) {
  const CropSettings settings = YRM_LoadSettings(page.store, page.image_bag);
  YELM_ASSIGN(const int border, BorderOf(settings, page.image));
  if (border == 0) return kOk;
  // The origin moves inwards by the border, so coordinates shrink by it.
  ReplacePageImage(page, CropBorders(page.image, border),
                   [&](GeometricResults& results) { ShiftAllResults(-border, -border, results); });
  for (const std::string_view key : kCompanionImageKeys) {
    Image* companion = page.store.GetImageAttribute(page.image_bag, key);
    if (companion == nullptr) continue;
    // Worked out anew because a companion may differ in resolution and size. If it comes to 0, the
    // companion is copied at its full size.
    YELM_ASSIGN(const int own_border, BorderOf(settings, *companion));
    *companion = CropBorders(*companion, own_border);
  }
  return kOk;
}

}  // namespace

Status YRM_ProcessProc(AttributeStore& store) {
  return RunModule(store, {"CBrdCrop.yrm", GetYRMEnableFromAttributeStore, Process});
}

}  // namespace yelm::CBrdCrop
