/*
 * Decides whether a page must be straightened, gathers the settings for it, and keeps the stored
 * results in step with the new image. Process loads the detected geometry, rounds off changes too
 * small to matter, and returns early if nothing is left to do. Otherwise it prepares the page for
 * its output format, has DeskewImage make the new image, and stores it. The geometric results are
 * then turned in the same way and, if the resolution changed, scaled. Snapping must come before
 * the test for skipping, which relies on exact zeros and equal sizes.
 */
#include "cleanup/deskew/deskew_module.h"

#include <cmath>

#include "cleanup/deskew/deskew_image.h"
#include "cleanup/gray_output.h"
#include "core/module.h"
#include "core/settings_reader.h"
#include "imaging/filters/thin_edges.h"
#include "pagegeom/results/geometric_results.h"
#include "records/binarize_settings.h"
#include "records/output_format.h"

namespace yelm::CSkwCorr {
namespace {

// Changes that nobody would see.
constexpr double kNegligibleDegrees = 0.02;
constexpr double kNegligibleShift = 1;  // pixels
// Inclusive, unlike the limits for angle and shift in SnapNegligibleChanges.
constexpr int kNegligibleResize = 2;

constexpr int kDefaultTargetDpi = 300;

bool IsScannerInUse(const AttributeStore& store) { return store.IsNonZero(store.image_bag(), "zrvscsi_scanner_inuse"); }

// A missing switch does not compare equal to 0, so the module runs unless it is turned off
// outright. Work the scanner has finished is not repeated, except for a grey or colour page that
// is to become bitonal, because the preparation for that is done here as well.
bool GetYRMEnableFromAttributeStore(const AttributeStore& store) {
  const Bag bag = store.image_bag();
  if (store.GetIntAttribute(bag, "CSkwCor.Enable") == 0) return false;
  const bool done_by_scanner = IsScannerInUse(store) && store.IsNonZero(bag, "ZrvScsi.AutoCrop.Complete") &&
                               store.IsNonZero(bag, "ZrvScsi.Deskew.Complete");
  const Image* image = store.FindImageAttribute(bag, kPageImageKey);
  const bool to_be_binarized =
      image != nullptr && !image->is_bitonal() && GetOutputColorFormat(store, bag) == ColorFormat::kBitonal;
  return !done_by_scanner || to_be_binarized;
}

// The index in the table is the number of the method, and the first limit that the angle falls
// under wins, so the order of the entries matters. By default 0.3 degrees misses 0.01 but is below
// 0.40 and gives method 1. Angles near a half turn count alike: 179.8 is above 179.6 and also
// gives 1. At 20 degrees no entry applies and the configured method is used, or else the default
// of DeskewSettings.
int ChooseResampleMethod(const AttributeStore& store, Bag bag, double degrees) {
  struct Threshold {
    std::string_view key;
    int hundredths;  // of a degree
  };
  static constexpr Threshold kByMethod[] = {{"Deskew.ResampleMethod.AngleThreshold.Passthrough", 1},
                                            {"Deskew.ResampleMethod.AngleThreshold.NearestNeighbor", 40},
                                            {"Deskew.ResampleMethod.AngleThreshold.Bilinear", 1500}};
  for (int method = 0; method < Count(kByMethod); ++method) {
    const double limit =
        store.GetIntAttribute(bag, kByMethod[method].key).value_or(kByMethod[method].hundredths) / 100.0;
    if (std::abs(degrees) < limit || std::abs(degrees) > 180 - limit) return method;
  }
  return store.GetIntAttribute(bag, "SkewCorrection.Resample_Method").value_or(DeskewSettings().method);
}

}  // namespace

Result<DeskewSettings> YRM_LoadSettings(const AttributeStore& store, Bag bag, double degrees) {
  DeskewSettings settings;
  SettingsReader read(store, bag);
  settings.method = ChooseResampleMethod(store, bag, degrees);
  settings.gamma = LoadGammaTable(store, bag);
  read("CSkwCor.Do_Fast_Rotation.Bool", settings.fast_rotation);
  // Without scaling the target stays 0, which Process replaces by the resolution of the page.
  if (store.IsOn(bag, "CSkewDetect.do_scale_to_dpi.Bool")) {
    settings.target_dpi = kDefaultTargetDpi;
    read(GetOutputColorFormat(store, bag) == ColorFormat::kBitonal ? "CSkewDetect.scaled_bw_image_dpi.Int"
                                                                   : "CSkewDetect.scaled_cg_image_dpi.Int",
         settings.target_dpi, kBounded);
  }
  read(kScannerFillEnableKey, settings.background_fill);
  settings.auto_crop = store.IsNonZero(Bag::kCommon, "auto_crop");
  read.NonZero("CSkwCor.Fill_Color_Scanner_Bkg.Bool", settings.fill_with_scanner_background);
  read("CSkwCor.Fill_Color_Red.Byte", settings.fill_color[kRed]);
  read("CSkwCor.Fill_Color_Green.Byte", settings.fill_color[kGreen]);
  read("CSkwCor.Fill_Color_Blue.Byte", settings.fill_color[kBlue]);
  return read.Finish(settings);
}

namespace {

// Colour detection overrules a request for bitonal or grey output in the image bag.
ColorFormat DeliveredFormat(const ModulePage& page) {
  const ColorFormat requested = GetOutputColorFormat(page.store, page.side_bag);
  const bool has_color = GetOutputColorFormat(page.store, page.image_bag) == ColorFormat::kColor;
  return has_color ? ColorFormat::kColor : requested;
}

// Makes nearly equal values exactly equal, so that the page can be skipped or at least copied
// without resampling. A rectangle 1698 wide on an image 1700 wide becomes 1700. The caller's
// results are changed, so the later turning of the results uses the same snapped values as the
// image.
void SnapNegligibleChanges(Size image, RotatedRect& rect) {
  if (std::abs(rect.Angle) < kNegligibleDegrees) rect.Angle = 0;
  if (std::abs(rect.ShiftX) < kNegligibleShift) rect.ShiftX = 0;
  if (std::abs(rect.ShiftY) < kNegligibleShift) rect.ShiftY = 0;
  if (std::abs(rect.RotWidth - image.width) <= kNegligibleResize) rect.RotWidth = image.width;
  if (std::abs(rect.RotHeight - image.height) <= kNegligibleResize) rect.RotHeight = image.height;
}

// A page with no change in geometry or levels can stay if it is grey or colour is wanted. The
// remaining tests decide the other cases, such as a page with a gamma table or one whose format
// has to change.
bool CanBeSkipped(const ModulePage& page, ColorFormat format, const DeskewSettings& settings, const RotatedRect& rect) {
  const ImageView image = page.image;
  if (Size{rect.RotWidth, rect.RotHeight} != image.size() || settings.target_dpi != image.x_dpi()) return false;
  const bool unchanged = rect.Angle == 0 && rect.ShiftX == 0 && rect.ShiftY == 0 && !settings.gamma;
  if (unchanged && (image.is_gray() || format == ColorFormat::kColor)) return true;

  const double shift = std::max(std::abs(rect.ShiftX), std::abs(rect.ShiftY));
  // After snapping, what passes here is either 0 or exactly at a limit.
  if (std::abs(rect.Angle) > kNegligibleDegrees || shift > kNegligibleShift) return false;
  // A page that still has to become bitonal must go on, for the preparation it gets in
  // PrepareForFormat.
  if (format == ColorFormat::kBitonal) return image.is_bitonal();
  return IsScannerInUse(page.store) && (format != ColorFormat::kGray || !image.is_color());
}

// Binarization and several other users read colour from the page, so it may be dropped here only
// if none of them is switched on.
bool IsColorStillNeeded(const ModulePage& page, const BinarizeSettings& binarize) {
  static constexpr std::string_view kUsersOfColor[] = {kScannerFillEnableKey, "Halftone.Enable",
                                                       "CDetectColorObjects.Enable", "CColrDrp.Enable"};
  return binarize.IgnorePictures || binarize.AnalyzeColor ||
         std::ranges::any_of(kUsersOfColor, [&](auto key) { return page.store.IsNonZero(page.image_bag, key); });
}

// Before the rotation, which then has one channel to turn and cannot smear the halos of thin edges.
Status PrepareForFormat(ModulePage& page, ColorFormat format, ScannerBkgInfo& backing) {
  const bool to_bitonal = format == ColorFormat::kBitonal && !page.image.is_bitonal();
  if (!to_bitonal && !(format == ColorFormat::kGray && page.image.is_color())) return kOk;
  YELM_ASSIGN(const BinarizeSettings binarize, CBinarize::YRM_LoadSettings(page.store));
  if (page.image.is_color() && !IsColorStillNeeded(page, binarize)) {
    // The description of the backing goes along, since DeskewImage takes its fill from there and
    // the fill has to suit a grey page.
    YELM_TRY(ConvertPageToGray(binarize.gray_weights, page.image, backing));
  }
  if (!to_bitonal || !binarize.Desharpen) return kOk;
  // The filter gets a copy as its source, so that source and result do not share pixels.
  return Unmapped(RemoveThinEdgeArtifacts(CopyImageRecord(page.image), page.image));
}

Status Process(ModulePage& page) {
  // Kept from the page as it arrived, for comparison with the target and for saving the results.
  const Resolution resolution = page.image.resolution();
  GeometricResults results = LoadAllGeometricResults(page.store, page.face, page.image.size());
  RotatedRect& rect = results.page.deskew;
  YELM_ASSIGN(DeskewSettings settings, YRM_LoadSettings(page.store, page.image_bag, rect.Angle));
  if (settings.target_dpi < 1) settings.target_dpi = resolution.x;
  SnapNegligibleChanges(page.image.size(), rect);
  const ColorFormat format = DeliveredFormat(page);
  // Returns without saving, so the snapped values are dropped and the stored results stay as they
  // were.
  if (CanBeSkipped(page, format, settings, rect)) return kOk;

  YELM_TRY(PrepareForFormat(page, format, results.page.scanner_bkg));
  Result<Image> straight = DeskewImage(settings, page.image, results.page);
  if (!straight.ok()) return Unmapped(straight.status());
  page.store.SetPageImage(page.face, *std::move(straight));

  // Turned first, in the pixels of the original image, and scaled to the new resolution after
  // that. The rectangle that describes the turn is in those original pixels too.
  DeskewAllResults(results);
  if (settings.target_dpi != resolution.x) {
    const double factor = static_cast<double>(settings.target_dpi) / resolution.x;
    ScaleAllResults(factor, factor, results);
  }
  SaveAllGeometricResults(page.store, page.face, results, resolution);
  return kOk;
}

}  // namespace

Status YRM_ProcessProc(AttributeStore& store) {
  return RunModule(store, {"CSkwCorr.yrm", GetYRMEnableFromAttributeStore, Process});
}

}  // namespace yelm::CSkwCorr
