#pragma once

#include <span>

#include "core/image.h"

namespace yelm {

// A bitonal map that is black where the colour changes across a line like that side of the cheque, and is calm on the
// cheque's side of it. `band` has a span for each row of the colour image, without its last column. With a `level` of
// 255 the faintest step counts.
Image BuildColorEdgeMap(ImageView image, Side side, std::span<const Span> band, int level);

}  // namespace yelm
