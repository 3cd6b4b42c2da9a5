// Where in an image its marks lie.
#pragma once

#include <optional>

#include "core/image.h"

namespace yelm {

// Empty for a bitonal image without black.
Rect FindBlackBoundingBox(ImageView image);

struct RegionSplit {
  Rect first;  // the left or upper one
  Rect second;
  int64_t free_area = 0;  // of the region, outside both
};
// The two boxes around the white pixels of a region of a grey image, on either side of a gap of columns or of rows,
// that leave most of it free; nothing unless that is more than `min_free_area`.
std::optional<RegionSplit> SplitMarkedRegion(ImageView marks, Rect region, int min_free_area);

// Marks dotted and dashed lines of a bitonal image with kMarked, in a grey map with a cell for each block of 8 x 8 and
// one more row and column. An empty map is created. kInvalidParameter: the image or the map is of another kind.
Status MarkShortRunSequencesInRows(ImageView image, Image& cells);
Status MarkShortRunSequencesInColumns(ImageView image, Image& cells);

}  // namespace yelm
