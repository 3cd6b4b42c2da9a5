// Walks that spread from a seed over connected pixels.
#pragma once

#include "core/containers.h"
#include "core/image.h"
#include "imaging/bitonal/components.h"

namespace yelm {

// The two values of a grey mark image that grouping knows. All others are background.
inline constexpr uint8_t kMarked = 254;
inline constexpr uint8_t kGrouped = 255;

// Around a pixel, the positions that count as its neighbours.
struct Window {
  enum class Shape { kCross, kRectangle };
  Shape shape = Shape::kRectangle;
  int columnReach = 1;
  int rowReach = 1;
};

// Changes the seed, and all pixels of value `from` that it reaches, to `to`. They replace the contents of `pixels`,
// nearest first; one list can serve many floods.
void FloodMarks(MutableImageView marks, PixelPoint seed, Window window, uint8_t from, uint8_t to,
                Vector<PixelPoint>& pixels);

// Whitens the seed and the black that it touches, and lists those pixels in the same way.
void FillBitonalFromSeed(MutableImageView image, PixelPoint seed, Connectivity connectivity,
                         Vector<PixelPoint>& pixels);
// Also blackens them in `target`.
void MoveBitonalComponent(MutableImageView image, MutableImageView target, PixelPoint seed, Connectivity connectivity,
                          Vector<PixelPoint>& pixels);

}  // namespace yelm
