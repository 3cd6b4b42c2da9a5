// Scaling of grey and colour images, whose resolution follows, rounded down.
// kInvalidParameter: a bitonal image, or a factor that leaves no image.
#pragma once

#include "core/arithmetic.h"
#include "core/image.h"
#include "imaging/scaling/reduction.h"

namespace yelm {

// Sizes are rounded up, except for equal factors of 1/n, 2/3, 3/4, 3/2, 2 or 3, which have kernels of their own that
// round down. Factors that keep the size copy any image.
Result<Image> ScaleImageByFactors(ImageView image, double x_factor, double y_factor);

// Shrinks or enlarges one axis; a new pixel is the rounded mean of the area that it covers.
Result<Image> ScaleImageToWidth(ImageView image, int width);
Result<Image> ScaleImageToHeight(ImageView image, int height);

Result<Image> ScaleImageTwoThirds(ImageView image);
Result<Image> ScaleImageThreeQuarters(ImageView image);
Result<Image> EnlargeImageOneAndAHalf(ImageView image);
// These repeat pixels.
Result<Image> EnlargeImageTwice(ImageView image);
Result<Image> EnlargeImageThreeTimes(ImageView image);

// For the coordinates and sizes that go with a scaled or shifted image.
constexpr int ScaleIntRounded(int& value, double factor) { return value = RoundToInt(value * factor); }
constexpr void AddRoundedInPlace(int& value, double shift) { value = TruncToInt(value + shift + 0.5); }
// The share of the shorter span that the other one covers.
double ComputeIntervalOverlapRatio(Span a, Span b);

}  // namespace yelm
