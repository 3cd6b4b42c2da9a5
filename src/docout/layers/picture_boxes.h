// The boxes in which a layered page shows its image instead of its layers.
#pragma once

#include "core/containers.h"
#include "core/image.h"

namespace yelm {

void GrowPictureRegions(std::span<Rect> boxes, int margin, const Rect& limits);
// Drops a box that lies in another, and cuts one back that reaches into another with a whole side.
void ResolvePictureOverlaps(Vector<Rect>& boxes);

void BlackenPictureRegions(MutableImageView bitonal, std::span<const Rect> boxes);
// Like `bitonal`, and black in the boxes alone.
Image MakePictureBoxMask(ImageView bitonal, std::span<const Rect> boxes);

}  // namespace yelm
