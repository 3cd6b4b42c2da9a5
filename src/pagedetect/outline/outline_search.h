// Chooses how the page's outline is found, and prepares the image for it. The settings' lengths are pixels.
#pragma once

#include "pagedetect/sheet_face.h"

namespace yelm {

// Whether the edges are looked for in a bitonal image, after which the page is neither scaled nor rectified.
bool SearchesBitonalImage(const PageDetectSettings& settings, ImageView image);
// Whether there is no room for a page between the margins.
bool IsTooSmallToSearch(const PageDetectSettings& settings, Size image);

// Fills `detected` and the results' `deskew`, `sides` and rectangularity. An empty `edge_map` is computed if needed.
Status FindPageOutline(const PageDetectSettings& settings, ImageView edge_map, SheetFace& face, DetectedPage& detected);

}  // namespace yelm
