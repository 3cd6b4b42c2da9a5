// Raising the contrast threshold on a page whose paper comes out as specks, as far as its text can bear.
#pragma once

#include <array>

#include "binarize/thresholding/binarizer_setup.h"
#include "binarize/thresholding/measured_area.h"

namespace yelm {

// The contrast to use instead of the one with which `dark_sides` was found in `gray`; nothing for a clean page.
Result<std::optional<int>> RefineContrast(const BinarizerSetup& setup, ImageView gray, ImageView dark_sides,
                                          const MeasuredArea& area, int contrast);

// The components of a bitonal image that are characters, black: those that the orientation networks recognise, and
// where these are too few, also those that line up as text.
Result<Image> BuildTextComponentMask(const BinarizerSetup& setup, ImageView candidates);

// The specks of a bitonal image in black, or an empty image when they are few or are dot-matrix print.
Result<Image> AnalyzeSpecks(const SpeckSettings& settings, ImageView candidates, int picture_percent);

// For each depth, the percentage of a mask's pixels that are at most so much darker than their brightest neighbour.
using DepthPercentages = std::array<int, 256>;
DepthPercentages BuildDepthHistogram(ImageView gray, ImageView mask, const Tetragon& outline, int step);
int ChooseSpeckSafeContrast(const DepthPercentages& text, const DepthPercentages& specks, int allowed_loss,
                            int contrast);

}  // namespace yelm
