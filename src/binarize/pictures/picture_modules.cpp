/*
 * Runs picture detection and halftone rendering as two modules over a shared attribute store.
 * Detection takes print and barcodes from the index image and writes the pictures it finds back
 * into it as label bits. Rendering looks for such labels and replaces the page's pixels there, so
 * detection has to run first. On a bitonal page both take their tones from the stored colour
 * image; on any other page detection uses the page itself and rendering does nothing.
 */
#include "binarize/pictures/picture_modules.h"

#include "binarize/pictures/halftone.h"
#include "binarize/pictures/picture_detection.h"
#include "core/module.h"
#include "imaging/bitonal/runs.h"
#include "records/image_keys.h"
#include "records/index_image.h"
#include "records/page_detect_results.h"

namespace yelm::CDetectColorObjects {
namespace {

// Black at the labels that `is_wanted` accepts.
Image MaskOfLabels(ImageView index_image, Size size, auto is_wanted) {
  Image mask(size, PixelFormat::kBitonal, index_image.resolution(), kWhite);
  const Rect common = mask.bounds().ClippedTo(index_image.bounds());
  for (int y = 0; y <= common.bottom; ++y) {
    const uint8_t* labels = index_image.row(y);
    for (int x = 0; x <= common.right; ++x) {
      if (is_wanted(labels[x])) SetBlack(mask.row(y), x);
    }
  }
  return mask;
}

void LabelPictures(ImageView mask, MutableImageView index_image) {
  const Rect common = mask.bounds().ClippedTo(index_image.bounds());
  for (int y = 0; y <= common.bottom; ++y) {
    ForEachBlackRun(mask.row(y), common.width(), [&](Span run) {
      for (uint8_t& label : std::span(index_image.pixel(run.first, y), run.length())) {
        // A label with all its label bits set is replaced; any other keeps its value and gains the
        // dark picture bit. RenderPicturesAsHalftone later sets the bit to match the dot it draws.
        label = (label & kLabelBits) == kLabelBits ? kLightPictureBit : label | kDarkPictureBit;
      }
    });
  }
}

Status FindPictures(ModulePage& page) {
  const Image* image =
      page.image.is_bitonal() ? page.store.FindImageAttribute(page.image_bag, kColorImageKey) : &page.image;
  // A page without tones is no error: there is nothing to look for, and the settings are not even
  // read.
  if (image == nullptr || image->is_bitonal()) return kOk;
  YELM_ASSIGN(const ColorObjectSettings settings, YRM_LoadSettings(page.store));

  Image& index_image = IndexImageOf(page.store, *image);
  const Image text = MaskOfLabels(index_image, image->size(), [](uint8_t label) { return label == kTextLineLabel; });
  const Image barcodes = MaskOfLabels(index_image, image->size(), IsBarcodeLabel);
  const Tetragon outline = CSkwDet::YRM_LoadResults(page.store, page.side_bag, image->size()).page;
  const Pictures pictures = DetectColorObjects(settings, outline, *image, {text, barcodes});
  LabelPictures(pictures.mask, index_image);
  YRM_SaveResults(page.store, page.image_bag, pictures.objects);
  return kOk;
}

bool GetYRMEnableFromAttributeStore(const AttributeStore& store) {
  const Bag bag = store.image_bag();
  if (store.IsOn(bag, "CDetectColorObjects.Done.Bool")) return false;
  // An own switch of 0 leaves the decision to Halftone.Enable, so it cannot turn detection off
  // while halftones are wanted.
  return store.IsOn(
      bag, store.IsNonZero(bag, "CDetectColorObjects.Enable") ? "CDetectColorObjects.Enable" : "Halftone.Enable");
}

}  // namespace

Status YRM_ProcessProc(AttributeStore& store) {
  return RunModule(store, {"CDetectColorObjects.yrm", GetYRMEnableFromAttributeStore, FindPictures});
}

}  // namespace yelm::CDetectColorObjects

namespace yelm::CHalfTone {
namespace {

Result<HalftoneSettings> YRM_LoadSettings(const AttributeStore& store) {
  HalftoneSettings settings;
  SettingsReader read(store, store.image_bag());
  // No range is given here; RenderPicturesAsHalftone clamps the quality to 1 to 5 itself, so 0
  // gives dots of 4 x 4.
  read("CHalfTone.PictureQuality.Int", settings.PictureQuality);
  read("CHalfTone.SliderPos.Int", settings.SliderPos, kBounded);
  read("CHalfTone.SliderPosNeutral.Int", settings.SliderPosNeutral, {0, 100});
  return read.Finish(settings);
}

// The tones come from the page that binarization kept. A bitonal page without one, such as a page that came
// bitonal, cannot have its pictures rendered, and the caller who asked for that is told so.
Status RenderPictures(ModulePage& page) {
  // Read first, so a failure here is returned even for a page that has nothing to render.
  YELM_ASSIGN(const HalftoneSettings settings, YRM_LoadSettings(page.store));
  const Image* source = page.store.FindImageAttribute(page.image_bag, kColorImageKey);
  Image* index_image = page.store.GetImageAttribute(page.image_bag, kIndexImageKey);
  // Tested before the source, so a page without an index image succeeds even when it has no stored
  // tones.
  if (!page.image.is_bitonal() || index_image == nullptr) return kOk;
  return Unmapped(source == nullptr ? kInvalidParameter
                                    : RenderPicturesAsHalftone(settings, *source, page.image, *index_image));
}

bool GetYRMEnableFromAttributeStore(const AttributeStore& store) {
  const Bag bag = store.image_bag();
  // A missing CHalfTone.Enable counts as 1, and a value other than 1 switches rendering off,
  // whatever Halftone.Enable says.
  return !store.IsOn(bag, "CHalfTone.Done.Bool") && store.GetIntAttribute(bag, "CHalfTone.Enable").value_or(1) == 1 &&
         store.IsNonZero(bag, "Halftone.Enable");
}

}  // namespace

Status YRM_ProcessProc(AttributeStore& store) {
  return RunModule(store, {"CHalfTone.yrm", GetYRMEnableFromAttributeStore, RenderPictures});
}

}  // namespace yelm::CHalfTone
