// Scaling of images in any format to a size or a resolution. Each gives an empty image when there is nothing to do.
#pragma once

#include <optional>

#include "core/image.h"

namespace yelm {

enum class Placement { kStart = YELM_PLACE_START, kCentre = YELM_PLACE_CENTRE, kEnd = YELM_PLACE_END };

// Needs a factor, or both sides of the target, above 0.
struct FitRequest {
  float factor = 0;  // without one: the largest that fits the target
  Size target;       // without one: the scaled size
  // A grey image takes the red value, and a bitonal one is white when that is above 128. Without a colour: the median
  // of a ring just inside the image's border.
  std::optional<Bgr> background;
  Placement horizontal = Placement::kStart;
  Placement vertical = Placement::kStart;
};
// Scales the image and pads it to the target. kBadSize: the factor makes it more than a pixel too large.
Result<Image> ScaleImageToFit(ImageView image, const FitRequest& request);

// Each axis needs either a factor or a target above 0, not both.
Result<Image> ScaleImageToSize(ImageView image, double x_factor, double y_factor, Size target);

// Enlarges along the coarser axis until the pixels are square. kBadResolution: one resolution is 0 or less.
Result<Image> EqualizeImageResolution(ImageView image);

}  // namespace yelm
