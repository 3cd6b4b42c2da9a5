#pragma once

#include "core/image.h"
#include "records/graphic_lines.h"

namespace yelm {

// Lengths are pixels; the defaults are those for 300 dpi.
struct FindLinesSettings {
  bool RemoveLines = false;
  uint8_t Direction = 3;   // with either of its two low bits, both directions are searched
  int MinSegLength = 24;   // of a stretch that no stroke crosses
  int MinLineLength = 75;  // shorter lines are reported, but neither marked nor removed
  int MaxLineThickness = 24;
  int MaxFatStretch = 60;          // the widest stroke that may cross a line
  int MaxBrokenLineThickness = 3;  // always at 300 dpi; only lines this thin are followed across breaks
  int FringeThickness = 3;         // always at 300 dpi
  bool StitchLines = true;         // strokes that cross a line stay whole
  int MaxComponents = 250000;
  int ThickenRad = 1;  // above 0, lines are thickened by a pixel on either side before they are looked for
  int AspectThr = 18;  // least length for each pixel of thickness
  int MinGoodPercent = 60;
};

// The horizontal and then the vertical rules of a bitonal image. Their pixels are marked in `index_image` and, with
// RemoveLines, erased from `page`; either may be left out.
Result<Vector<GraphicLine>> FindGraphicLines(ImageView image, const FindLinesSettings& settings, MutableImageView page,
                                             MutableImageView index_image);

}  // namespace yelm
