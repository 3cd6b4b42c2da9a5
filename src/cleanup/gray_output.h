// Taking the colour out of a page that is not delivered in colour.
#pragma once

#include "core/attribute_store.h"
#include "imaging/color/conversions.h"
#include "records/page_detect_results.h"

namespace yelm {

// The backing's median turns grey with the image, so that it still describes it.
Status ConvertPageToGray(GrayWeights weights, Image& image, ScannerBkgInfo& backing);

// Converts the stored page if it is in colour and `format_bag` asks for grey.
Status EnsureGrayOutput(AttributeStore& store, Face face, Bag format_bag);

}  // namespace yelm
