#pragma once

#include "core/image.h"
#include "records/page_detect_results.h"

namespace yelm {

// Draws the page's outline into the image. When the outline reaches beyond it, the image is left alone and the answer
// is a copy with black margins that shows all of it; otherwise the answer is empty.
Result<Image> DrawPreviewOutline(const PageDetectResults& results, MutableImageView image);

}  // namespace yelm
