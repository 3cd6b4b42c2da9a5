// Whether any square inch of a page holds more foreground, by pixels or by runs, than dirt would explain.
#pragma once

#include "cleanup/blank/blank_page_settings.h"

namespace yelm {

// Both answer true for a page with content. A bitonal page may be white on black.
bool CountContentBitonal(const BlankPageSettings& settings, ImageView image, const Tetragon& page);
bool CountContentColor(const BlankPageSettings& settings, ImageView image, const Tetragon& page, Bgr paper);

}  // namespace yelm
