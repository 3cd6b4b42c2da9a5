/*
 * Runs one of four zone engines on a page that is not bitonal and puts an image of the found print
 * in the page's place. Settings come first, then the text lines already found; the engine that the
 * settings choose works on these lines and a white output image, and the results are stored once
 * it has succeeded. The line-search and exact-box engines also need the bitonal image that is kept
 * under the alternative key.
 */
#include "zones/zone_extract_module.h"

#include "core/module.h"
#include "records/image_keys.h"
#include "zones/bitonal/exact_box_engine.h"
#include "zones/bitonal/line_search_engine.h"
#include "zones/cards/card_number_engine.h"
#include "zones/fields/field_box_engine.h"

namespace yelm::CZoneExtract {
namespace {

// Binarization prepares its image for any value but 0.
bool IsEnabled(const AttributeStore& store) { return store.IsOn(store.image_bag(), "CZoneExtract.Enable"); }

Image WhiteOutputImage(ImageView page, int bits) {
  const PixelFormat format = bits == 1 ? PixelFormat::kBitonal : bits == 8 ? PixelFormat::kGray : PixelFormat::kBgr;
  return {page.size(), format, page.resolution(), kWhite};
}

Status RunEngine(ModulePage& page, const ZoneExtractSettings& settings, TextLineList& lines, MutableImageView output) {
  if (settings.UseFieldType == kFieldBoxType) {
    return Unmapped(ExtractZonesByFieldBoxes(page.store, page.image, settings, lines, output));
  }
  if (settings.UseFieldType == kCardNumberType) {
    return Unmapped(ExtractCardNumberZones(page.store, page.image, settings, lines));
  }
  const Image* bitonal = page.store.GetImageAttribute(page.image_bag, kAltImageKey);
  // Without a bitonal image the lines stay as they are and the run still counts as done.
  if (bitonal == nullptr || bitonal->empty()) return kOk;
  YELM_ASSIGN(const BinarizerSetup setup, LoadBinarizerSetup(page.store));
  if (!bitonal->is_bitonal() || bitonal->size() != page.image.size()) return Unmapped(kInvalidParameter);
  const ZonePage images{page.image, *bitonal, output, setup};
  return Unmapped(settings.UseExactBB ? ExtractZonesByExactBoxes(images, settings, lines)
                                      : ExtractZonesByLineSearch(images, settings, lines));
}

Status ExtractZones(ModulePage& page) {
  AttributeStore& store = page.store;
  YELM_ASSIGN(const ZoneExtractSettings settings, YRM_LoadSettings(store, page.image_bag));
  // The settings are loaded before this test, so bad ones are an error even for a page that is
  // then left alone.
  if (page.image.empty() || page.image.is_bitonal()) return kOk;
  YELM_TRY(CFindText::YRM_LoadSettings(store).status());
  TextLineList lines = CFindText::YRM_LoadResults(store, page.image_bag);
  Image output = WhiteOutputImage(page.image, settings.Bitdepth);
  YELM_TRY(RunEngine(page, settings, lines, output));

  // The stored record is made from the output before the next call moves that image away.
  store.SetImageAttribute(page.image_bag, kAltImageKey, CopyImageRecord(output));
  store.SetPageImage(page.face, std::move(output));
  CFindText::YRM_SaveResults(store, page.image_bag, lines);
  store.SetIntAttribute(page.image_bag, "Inverted.Bitonal.Image", 1);
  store.SetIntAttribute(page.image_bag, "CZoneExtract.Done.Bool", 1);
  return kOk;
}

}  // namespace

Status YRM_ProcessProc(AttributeStore& store) {
  return RunModule(store, {"CZoneExtract.yrm", IsEnabled, ExtractZones});
}

}  // namespace yelm::CZoneExtract
