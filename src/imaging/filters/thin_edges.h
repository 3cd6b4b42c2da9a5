// The halo that a scanner's sharpening leaves on either side of a steep edge.
#pragma once

#include "core/image.h"

namespace yelm {

// A thin step is two flat stretches with a single sample between them. All in grey levels.
struct ThinStepLimits {
  int step = 80;        // the height that it must exceed
  int overshoot = 128;  // by less than which the samples beside it may stand out
  int margin = 32;      // by less than which they may lag behind
};

// Finds thin steps in `analysed` and paints over the halo on their dark side in `repaired`, which may be the same
// image. kInvalidParameter: the sizes differ, or one is empty or bitonal.
Status RemoveThinEdgeArtifacts(ImageView analysed, MutableImageView repaired, const ThinStepLimits& limits = {});

// Whether at least `percentage` of the steps along every `row_step`-th row are thin. Colour goes by its green.
bool MeasureThinStepShare(ImageView image, const ThinStepLimits& limits, int row_step, int percentage);

}  // namespace yelm
