/*
 * Binarizes a page with settings loaded from an empty attribute store and the caller's overrides,
 * then looks for pictures in the image itself, not in the bitonal result, within an outline that
 * covers all of it.
 */
#include "binarize/layer_binarization.h"

#include "binarize/thresholding/page_binarizer.h"
#include "imaging/geometry/tetragon.h"

namespace yelm {

Result<TextAndPictures> BinarizeForLayers(ImageView image, const BinarizeOverrides& overrides, bool high_resolution) {
  YELM_ASSIGN(BinarizerSetup setup, LoadBinarizerSetup(AttributeStore(), overrides));
  if (high_resolution) setup.binarize.Enhance_Binarization = true;
  const Tetragon outline = ImageCorners(image.size());
  YELM_ASSIGN(BinarizedPage page, BinarizePageImage(setup, image, {outline}));
  return TextAndPictures{std::move(page.bitonal), DetectColorObjects(setup.color_objects, outline, image)};
}

}  // namespace yelm
