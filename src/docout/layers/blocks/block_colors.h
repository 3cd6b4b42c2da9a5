// The colours of block layers. `color` is the whole page, in colour.
#pragma once

#include "docout/layers/blocks/block_map.h"

namespace yelm {

// The commonest level of each channel in the background layer, white without one. The blocks that show nothing else
// become kBlockPlain.
Result<Bgr> FindPageBackgroundColor(ImageView color, LayerRecord& background);

// The colours under the auxiliary image. No block draws on another, so that each compresses by itself.
Result<Image> BuildBlockLayerColor(ImageView color, const LayerRecord& layer);
// The same with the gaps bridged along rows and columns, across blocks.
Result<Image> BuildBlockLayerColorByRuns(ImageView color, const LayerRecord& layer);

}  // namespace yelm
