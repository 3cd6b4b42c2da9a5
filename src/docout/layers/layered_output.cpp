/*
 * Turns pages into layered PDF or XPS documents. Each page is first separated into a bitonal mask,
 * colour layers and picture boxes, and these then go to the writer of the format. Where separation
 * finds that layers do not pay, the page is written as a single image instead. A further variant
 * times the two stages apart and passes the colours through JPEG.
 */
#include "docout/layers/layered_output.h"

#include "core/platform.h"
#include "core/timers.h"
#include "docout/layers/page_separation.h"
#include "docout/pdf/pdf_writer.h"
#include "docout/xps/xps_writer.h"
#include "imagefiles/image_file.h"

namespace yelm {
namespace {

Vector<ColorObject> AsRegions(std::span<const Rect> pictures) {
  Vector<ColorObject> regions;
  for (const Rect& box : pictures) regions.push_back({.box = box});
  return regions;
}

Status WriteSeparatedPage(const CompressionProfile& profile, const SeparatedPage& separated, Size size,
                          std::span<const TextLayerItem> text, const DocumentTarget& target) {
  const Vector<ColorObject> regions = AsRegions(separated.pictures);
  PdfPage page{.image = separated.image, .size = size, .text = text};
  // Without `layered`, the writer gets just the page image, its size and the text.
  if (!separated.whole_page) page.layered = PdfLayers{separated.background, separated.layers, regions};
  return WritePdfDocument(profile, page, target);
}

Status SeparateAndWrite(const CompressionProfile& profile, ImageView page, std::span<const TextLayerItem> text,
                        const DocumentTarget& target) {
  StartTimer(kModuleTimerSlot);
  const Result<SeparatedPage> separated = SeparatePageLayers(profile, page);
  // The status is kept rather than returned at once, so that the timer stops after a failure too.
  const Status status =
      separated.ok() ? WriteSeparatedPage(profile, *separated, page.size(), text, target) : separated.status();
  StopTimer(kModuleTimerSlot);
  return status;
}

double MillisecondsSince(int64_t start) { return static_cast<double>(NowInNanoseconds() - start) / 1e6; }

}  // namespace

Status WriteLayeredPdfDocument(const CompressionProfile& profile, ImageView page, std::span<const TextLayerItem> text,
                               const DocumentTarget& target) {
  ResetTimer(kModuleTimerSlot);
  return SeparateAndWrite(profile, page, text, target);
}

Status WriteLayeredPdfDocument(const CompressionProfile& profile, const char* input_path,
                               std::span<const TextLayerItem> text, DocumentTarget target) {
  // Reset once for the document and not for each page, whose separation and writing are timed one
  // by one. Reading the file lies outside the timer.
  ResetTimer(kModuleTimerSlot);
  if (!target.append) std::ranges::fill(target.buffer, 0);
  // The count of 1 only lets the first read happen; that read replaces it with the number of pages
  // in the file.
  for (int index = 0, count = 1; index < count; ++index) {
    YELM_ASSIGN(const LoadedImage page, ReadImageFile(input_path, {.page = index, .page_count = &count}));
    YELM_TRY(SeparateAndWrite(profile, page.image, text, target));
    // From the second page on, output must follow what is already there. The target is a copy, so
    // the caller's setting stays.
    target.append = true;
  }
  return kOk;
}

Status WriteLayeredXpsDocument(CompressionProfile profile, ImageView page, const DocumentTarget& target) {
  // Together these two settings make BuildPageLayers choose its two-layer path.
  profile.maskMode = MaskMode::kStencil;
  profile.fixedLayerReduction = true;
  YELM_ASSIGN(SeparatedPage separated, SeparatePageLayers(profile, page));
  // Separation pads the page to whole blocks; the image and the mask go back to the size of the
  // page.
  separated.image.CropInPlace(page.bounds());
  // A bitonal page has one layer, a page kept whole has none, and a page on which text or paper
  // selects no pixel lacks that layer. The code below needs both, with the paper first.
  if (separated.layers.size() != 2) return WriteXpsDocument(profile, {.image = separated.image}, target);

  LayerRecord& text = separated.layers[1];
  text.maskImage.CropInPlace(page.bounds());
  const Vector<ColorObject> regions = AsRegions(separated.pictures);
  const XpsLayers layers{text.maskImage, separated.layers[0].colorImage, text.colorImage, regions};
  return WriteXpsDocument(profile, {separated.image, layers}, target);
}

Result<LayeredPageTrial> WriteLayeredPdfPageTimed(const CompressionProfile& profile, ImageView page,
                                                  const DocumentTarget& target) {
  LayeredPageTrial trial;
  const int64_t separation_start = NowInNanoseconds();
  YELM_ASSIGN(SeparatedPage separated, SeparatePageLayers(profile, page));
  trial.separation_ms = MillisecondsSince(separation_start);

  // A page of low resolution is kept whole without being analysed, so its bitonal image is made
  // here. This falls between the two timed stages and counts in neither.
  if (separated.bitonal.empty()) {
    YELM_ASSIGN(TextAndPictures found, FindTextAndPictures(profile, separated.image));
    separated.bitonal = std::move(found.bitonal);
  }
  YELM_ASSIGN(trial.bitonal_tiff, EncodeImage(ImageFileType::kTiff, separated.bitonal));
  for (LayerRecord& layer : separated.layers) {
    // A solid layer is one flat colour, with no detail for JPEG to lose.
    if (layer.is_solid()) continue;
    YELM_ASSIGN(layer.colorImage, JpegRoundTrip(layer.colorImage, profile.layerJpegQuality));
  }

  const int64_t writing_start = NowInNanoseconds();
  YELM_TRY(WriteSeparatedPage(profile, separated, page.size(), {}, target));
  trial.writing_ms = MillisecondsSince(writing_start);
  return trial;
}

Result<Image> JpegRoundTrip(ImageView image, int quality) {
  YELM_ASSIGN(const Bytes jpeg, EncodeImage(ImageFileType::kJpegFullChroma, image, {.quality = quality}));
  YELM_ASSIGN(LoadedImage decoded, ReadImageBuffer(jpeg));
  return std::move(decoded.image);
}

}  // namespace yelm
