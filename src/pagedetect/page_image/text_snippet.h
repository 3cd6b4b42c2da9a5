// A caller who wants only one piece of text read has the image cut down to it.
#pragma once

#include "records/page_detect_results.h"
#include "records/page_detect_settings.h"

namespace yelm {

// The snippet's box with a margin that grows with its size. kInvalidParameter when it misses the image.
Result<Rect> GetTextSnippetRegion(const TextSnippetSettings& snippet, Size image);

// Leaves the snippet's box as the region of interest, and answers the corners of the page that remains.
Result<Tetragon> CutOutTextSnippet(const TextSnippetSettings& snippet, Image& image, PageDetectResults& results);

}  // namespace yelm
