// A photo has no resolution of its own; the height of the print and the proportions of the page suggest one.
#pragma once

#include "core/image.h"
#include "records/orientation.h"

namespace yelm {

struct DocumentClues {
  Tetragon corners{};  // in the image
  Size size;           // of the upright page
  bool is_cheque = false;
};

// The image's own x resolution when nothing speaks for another.
Result<int> EstimateDocumentDpi(ImageView image, const CharacterShapeSettings& shape, const DocumentClues& document);

}  // namespace yelm
