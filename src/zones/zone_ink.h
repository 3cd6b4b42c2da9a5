// Telling a field's ink from the card beneath it by colour.
#pragma once

#include "zones/zone_settings.h"

namespace yelm {

// Neutral ink has no limit of brightness: the test is meant for pixels that binarization has made black.
bool IsZoneInkPixel(Bgr pixel, ZoneColorFlags inks);
// Whether the pixel clearly has one of the other two of the colours blue, green and red.
bool IsForeignInkPixel(Bgr pixel, int color);

enum class InkType { kNeutral, kBluish, kGreenish, kReddish, kCyan, kMagenta, kYellow };

struct InkColorChoice {
  InkType type = InkType::kNeutral;
  GrayWeights weights{1, 1, 1};
  int Penalty_Coe = 0;  // percent
};

// Weights that favour the channels in which the ink is dark.
InkColorChoice ChooseInkGrayWeights(ColorDifferences ink, int penalty);
// The penalty darkens the pixels that have the ink's colour and lightens those that have another.
Image ConvertZoneToGray(ImageView color, const InkColorChoice& choice);

struct FieldInk {
  ColorDifferences differences;
  bool inverted = false;
  int penalty = 0;
};

// A box inside a colour page as a grey image with dark print.
Image CutGrayZone(ImageView page, const Rect& box, const FieldInk& ink);

}  // namespace yelm
