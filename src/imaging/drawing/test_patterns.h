// Marks for test pages and overlays: bar patterns that a page's reader can tell apart, and Code 39 symbols.
#pragma once

#include <string_view>

#include "core/image.h"

namespace yelm {

// Every pixel of the disc that FillDisc would paint takes the one at the same place around `source`, clamped to the
// image. A bitonal image is copied in whole bytes.
void CopyDiscFromOffset(MutableImageView image, PixelPoint centre, PixelPoint source, int diameter);

inline constexpr int kSegmentPatterns = 7;

// Where a bar pattern goes, in inches from the image's top-left corner.
struct SegmentPlacement {
  double x = 0;
  double y = 0;
  double height = 0;
};
// Four black bars, wide or narrow by the pattern's index. kInvalidParameter: an index above 6.
Status DrawSegmentPattern(MutableImageView image, int index, const SegmentPlacement& placement);

// Pixels across the bars and spaces of the characters, each with the narrow gap that follows it. Letters count in
// either case; characters that Code 39 cannot say add nothing.
int MeasureCode39Width(std::string_view text, int narrow);

struct Code39Options {
  PixelPoint origin;    // where the first bar starts, at the top of the bars
  int height = 0;       // of the bars, pixels
  int narrow = 1;       // width of a narrow element, pixels
  int orientation = 0;  // degrees counter-clockwise: 0, 90, 180 or 270; any other value is 0
  int text_height = 0;  // of the text put under the bars; 0 writes none
};
// Draws black into a bitonal, grey or colour image, clipped to it.
void DrawCode39Barcode(MutableImageView image, std::string_view text, const Code39Options& options);

}  // namespace yelm
