#pragma once

#include "core/image.h"
#include "records/text_lines.h"

namespace yelm {

// The lines of dark and then of light print on a grey or colour image, whatever their contrast: characters are
// gathered from a whole ladder of thresholds.
Result<Vector<TextLineRecord>> RunIntelligentFieldDetection(ImageView image);

}  // namespace yelm
