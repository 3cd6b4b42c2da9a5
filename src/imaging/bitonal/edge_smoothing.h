// Evening out the ragged edges that thresholding leaves on strokes. All of it works in place on bitonal images.
#pragma once

#include "core/image.h"

namespace yelm {

// Both fill notches of one pixel; B only those with clear white around them. Outside the image everything counts as
// black, and the spare bits of the rows become black. Images of fewer than three rows stay as they are.
void SmoothBitonalImageA(MutableImageView image);
void SmoothBitonalImageB(MutableImageView image);
// Shaves off bumps of one pixel, except in the two outermost rows.
void SmoothBitonalImageC(MutableImageView image);

// On straight horizontal and vertical edges.
void FillTwoPixelNotches(MutableImageView image);
void RemoveTwoPixelBumps(MutableImageView image);

// In a grey or colour image, replaces each pixel that is black in the mask by the mean of its unmasked neighbours.
void FillMaskedPixelsByAverage(MutableImageView image, ImageView mask);

}  // namespace yelm
