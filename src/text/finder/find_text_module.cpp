/*
 * Runs the line finder on the current face and stores the result. Barcodes and ruled lines are
 * taken out and the blank-out zones whitened before the search, so that they are not read as
 * print.
 */
#include "text/finder/find_text_module.h"

#include "core/module.h"
#include "records/index_image.h"
#include "records/text_enables.h"
#include "text/finder/blank_out_zones.h"
#include "text/finder/text_finder.h"
#include "text/region_filter.h"
#include "text/text_image.h"

namespace yelm::CFindText {
namespace {

Status FindAndStoreLines(ModulePage& page) {
  YELM_ASSIGN(const FindTextSettings settings, YRM_LoadSettings(page.store));
  const Image& bitonal = *BitonalImageOf(page.store, page.face);
  // Without a bitonal image nothing is stored, so the Done flag stays as it was.
  if (!bitonal.is_bitonal()) return kOk;

  const Image& index_image = IndexImageOf(page.store, bitonal);
  const Image text = WithoutBarcodesAndLines(bitonal, index_image);
  ApplyBlankOutZones(settings.BlankOutZones, text);
  // Lines stored earlier go into the search with the new ones. The filter runs before the save, so
  // what it drops is not stored.
  TextLineList lines = YRM_LoadResults(page.store, page.image_bag);
  YELM_TRY(Unmapped(FindTextLines(text, settings, lines, index_image)));
  FilterTextLinesByStoredRegion(RegionFilter::kLines, page.store, lines);
  YRM_SaveResults(page.store, page.image_bag, lines);
  return kOk;
}

}  // namespace

Status YRM_ProcessProc(AttributeStore& store) {
  return RunModule(store, {"CFindText.yrm", GetYRMEnableFromAttributeStore, FindAndStoreLines});
}

}  // namespace yelm::CFindText
