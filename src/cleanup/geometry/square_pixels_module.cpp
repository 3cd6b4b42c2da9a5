/*
 * Enlarges the coarser axis of a page whose two resolutions differ, and moves the caller's
 * outline, barcodes and text lines along with it. Process derives both factors from the old and
 * the new image, scales the stored values, and stores the new image last.
 */
#include "cleanup/geometry/square_pixels_module.h"

#include <algorithm>

#include "cleanup/scaled_size.h"
#include "core/module.h"
#include "imaging/scaling/fitting.h"
#include "pagegeom/results/geometric_results.h"

namespace yelm::CDPICorr {
namespace {

bool GetYRMEnableFromAttributeStore(const AttributeStore& store) {
  return store.GetIntAttribute(store.image_bag(), "CDPICorr.Enable").value_or(1) == 1;
}

void ScaleCallersOutline(ModulePage& page, double x_factor, double y_factor) {
  const auto scale = [&](const char* item, const char* member, double factor) {
    const String key = Format("CSkewDetect.external_%s_%s.Double", item, member);
    // Only values that the caller supplied are scaled; absent ones are not created.
    if (const std::optional<double> value = page.store.GetDoubleAttribute(page.image_bag, key)) {
      page.store.SetDoubleAttribute(page.image_bag, key, *value * factor);
    }
  };
  for (const char* corner : {"page_corner_tl", "page_corner_tr", "page_corner_bl", "page_corner_br"}) {
    scale(corner, "x", x_factor);
    scale(corner, "y", y_factor);
  }
  constexpr PerSide<const char*> kSideWords{"left", "right", "top", "bottom"};
  for (const Side side : kSides) {
    // Upright sides give x as a function of y, level sides y as a function of x.
    const double across = IsVertical(side) ? x_factor : y_factor;
    const double along = IsVertical(side) ? y_factor : x_factor;
    // For across = a * along² + b * along + c, stretching both axes divides a twice by the factor
    // along the side and b once. From 200 by 100 dpi the factors are 1 and 2, so a left side keeps
    // c, halves b and quarters a.
    scale(kSideWords[side], "a", across / along / along);
    scale(kSideWords[side], "b", across / along);
    scale(kSideWords[side], "c", across);
    scale(kSideWords[side], "c_crop", across);
  }
}

// Nothing has been detected yet, so there is nothing else to move.
void ScaleCallersFindings(ModulePage& page, double x_factor, double y_factor) {
  GeometricResults results = LoadAllGeometricResults(page.store, page.face, page.image.size());
  ScaleAllResults(x_factor, y_factor, results);
  if (!results.barcodes.empty()) CBarcode::YRM_SaveResults(page.store, page.image_bag, results.barcodes);
  if (!results.text_lines.Lines.empty()) CFindText::YRM_SaveResults(page.store, page.image_bag, results.text_lines);
}

Status Process(ModulePage& page) {
  if (page.image.x_dpi() == page.image.y_dpi()) return kOk;
  // The coarser axis is enlarged to the finer resolution.
  const double finer = std::max(page.image.x_dpi(), page.image.y_dpi());
  // The size is checked before the enlarged image is made, so an excessive one fails early.
  YELM_TRY(CheckScaledSize(page.image.size(), finer / page.image.x_dpi(), finer / page.image.y_dpi()));
  Result<Image> square = EqualizeImageResolution(page.image);
  if (!square.ok()) return Unmapped(square.status());
  // The factors come from the resolutions that the new image reports, so the results follow the
  // scaling really done.
  const double x_factor = static_cast<double>(square->x_dpi()) / page.image.x_dpi();
  const double y_factor = static_cast<double>(square->y_dpi()) / page.image.y_dpi();
  ScaleCallersOutline(page, x_factor, y_factor);
  ScaleCallersFindings(page, x_factor, y_factor);
  page.store.SetPageImage(page.face, *std::move(square));
  return kOk;
}

}  // namespace

Status YRM_ProcessProc(AttributeStore& store) {
  return RunModule(store, {"CDPICorr.yrm", GetYRMEnableFromAttributeStore, Process});
}

}  // namespace yelm::CDPICorr
