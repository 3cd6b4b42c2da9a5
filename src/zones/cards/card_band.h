// Finding the slightly slanted row of digits on a payment card.
#pragma once

#include "core/containers.h"
#include "core/image.h"

namespace yelm {

struct CardZone {
  ImageView image;  // in any format, with dark digits
  ImageView marks;  // the pixels that this labels as graphic lines do not count, unless the image is bitonal
};

struct CardBand {
  double slope = 0;
  Span rows;  // at the zone's first column; they may reach outside it
};

// Within a degree of the horizontal: the two strongest edges that are about `expected_height` apart.
CardBand FindCardNumberBand(const CardZone& zone, int expected_height);
// The darkness of each column within the band, smoothed.
Vector<int> ComputeSlantedColumnProfile(const CardZone& zone, const CardBand& band);

// White where a grey image is flat, and dark near the edges that light and shadow give to embossed digits.
Image LocalContrastImage(ImageView gray);

}  // namespace yelm
