#pragma once

#include "core/image.h"
#include "records/orientation.h"

namespace yelm {

// By the characters inside the outline of a bitonal page. Without any the result is upright, with no confidence.
Result<OrientationResult> DetectSideOrientation(ImageView image, const Tetragon& outline,
                                                const OrientationSettings& settings);

// The result of a face, or if that has no confidence the one of the sheet's other face, mirrored.
OrientationResult WithOtherFace(const OrientationResult& own, const OrientationResult& other);

}  // namespace yelm
