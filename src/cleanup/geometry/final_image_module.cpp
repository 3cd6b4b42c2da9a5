/*
 * Brings the finished page to a requested size in pixels, a requested resolution, or both, and
 * scales the geometric results to match. The smaller and larger dimension are first assigned to
 * width and height by the page's orientation. With both sides given, the image is fitted to
 * exactly that size; with one, it keeps its proportions; with none, the resolution sets the scale.
 */
#include "cleanup/geometry/final_image_module.h"

#include "cleanup/page_changes.h"
#include "cleanup/scaled_size.h"
#include "core/settings_reader.h"
#include "imaging/scaling/fitting.h"

namespace yelm::CFinalImg {
namespace {

// Each is 0 when it is not asked for.
struct FinalImageSettings {
  int smaller_dimension = 0;  // pixels
  int larger_dimension = 0;
  int dpi = 0;
};

struct ScaledImage {
  Image image;
  double x_factor = 1;
  double y_factor = 1;
};

FinalImageSettings YRM_LoadSettings(const AttributeStore& store) {
  FinalImageSettings settings;
  const SettingsReader read(store, Bag::kCommon);
  read("CFinalImg.final_image_smaller_pixel_dim.Int", settings.smaller_dimension);
  read("CFinalImg.final_image_larger_pixel_dim.Int", settings.larger_dimension);
  read("CFinalImg.final_image_dpi.Int", settings.dpi);
  return settings;
}

bool GetYRMEnableFromAttributeStore(const AttributeStore& store) {
  const FinalImageSettings settings = YRM_LoadSettings(store);
  return settings.smaller_dimension > 0 || settings.larger_dimension > 0 || settings.dpi > 0;
}

// With 1700 and 2200 requested, a page of 3300 by 2550 gets the target 2200 by 1700. A square page
// is treated as upright.
Size TargetFor(const FinalImageSettings& settings, Size page) {
  const Size portrait{settings.smaller_dimension, settings.larger_dimension};
  return page.width > page.height ? Turned(portrait, Turn::kQuarter) : portrait;
}

// A negative side cancels the whole change, which also keeps negative targets away from the
// scaling below. Zeros are passed over as not requested.
bool ChangesAnything(Size target, int dpi, ImageView page) {
  if (target.width < 0 || target.height < 0) return false;
  const auto differs = [](int wanted, int present) { return wanted > 0 && wanted != present; };
  return differs(dpi, page.x_dpi()) || differs(target.width, page.width()) || differs(target.height, page.height());
}

// Aims a pixel beyond the target, so that no rounding can leave the image short of it.
double FactorFor(int target, int length) { return (target + 1.0) / length; }

// For a target with at most one side given.
Result<ScaledImage> ScaleInProportion(Size target, int dpi, ImageView page) {
  // The page's own resolution matters only if no side is given, since it is then the divisor.
  if (target == Size{} && page.x_dpi() < 1) return kBadResolution;
  const double factor = target.width > 0    ? FactorFor(target.width, page.width())
                        : target.height > 0 ? FactorFor(target.height, page.height())
                                            : static_cast<double>(dpi) / page.x_dpi();
  YELM_TRY(CheckScaledSize(page.size(), factor, factor));
  YELM_ASSIGN(Image image, ScaleImageToFit(page, {.factor = static_cast<float>(factor)}));
  // The extra pixel aimed for is cut off on the requested side. For a width of 1000 from 3000 the
  // factor is 1001 / 3000, and the result is trimmed to 1000. The free side keeps the length it
  // was scaled to.
  const Size kept{target.width > 0 ? target.width : image.width(), target.height > 0 ? target.height : image.height()};
  image.CropInPlace(image.bounds().ClippedTo(BoundsOf(kept)));
  return ScaledImage{std::move(image), factor, factor};
}

// With both sides given, width and height get separate factors, so the proportions of the page may
// change.
Result<ScaledImage> ComputeFinalImageScale(Size target, int dpi, ImageView page) {
  if (target.width == 0 || target.height == 0) return ScaleInProportion(target, dpi, page);
  YELM_TRY(
      CheckScaledSize(page.size(), FactorFor(target.width, page.width()), FactorFor(target.height, page.height())));
  YELM_ASSIGN(Image image, ScaleImageToSize(page, 0, 0, target));
  return ScaledImage{std::move(image), FactorFor(target.width, page.width()), FactorFor(target.height, page.height())};
}

Status Process(ModulePage& page) {
  const FinalImageSettings settings = YRM_LoadSettings(page.store);
  const Size target = TargetFor(settings, page.image.size());
  if (!ChangesAnything(target, settings.dpi, page.image)) return kOk;
  Result<ScaledImage> scaled = ComputeFinalImageScale(target, settings.dpi, page.image);
  if (!scaled.ok()) return Unmapped(scaled.status());
  // Also applies when the pixel size has decided the scale; the resolution is then just recorded
  // in the image.
  if (settings.dpi > 0) scaled->image.set_resolution({settings.dpi, settings.dpi});
  // Only the image is moved out, so the factors are still valid when the function that scales the
  // results reads them.
  ReplacePageImage(page, std::move(scaled->image),
                   [&](GeometricResults& results) { ScaleAllResults(scaled->x_factor, scaled->y_factor, results); });
  return kOk;
}

}  // namespace

Status YRM_ProcessProc(AttributeStore& store) {
  return RunModule(store, {"CFinalImg.yrm", GetYRMEnableFromAttributeStore, Process});
}

}  // namespace yelm::CFinalImg
