#pragma once

#include "cleanup/holes/filling/background_choice.h"
#include "core/random.h"

namespace yelm {

// Paints a disc of a grey or colour image so that it passes from the plain colour at its centre into the paper that
// lies up to `scatter` pixels beyond its rim. Print that lies there is not drawn in.
void BlendRoundHole(MutableImageView image, Disc disc, const LocalColors& colors, const BackgroundChoice& choice,
                    int scatter, Random& random);

}  // namespace yelm
