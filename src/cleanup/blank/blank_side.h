// Whether one side of a sheet is blank, judged by itself.
#pragma once

#include "cleanup/blank/blank_page_settings.h"
#include "records/holes.h"

namespace yelm {

struct SheetSide {
  BlankPageSettings settings;
  Image image;  // a working copy
  Tetragon page{};
  Bgr backing{};
  Vector<HoleEntry> holes;
  bool blank = false;
};

// Sets `blank`, and leaves the image with its holes, specks and backing painted over as the settings ask.
// kInvalidParameter: sides of the outline cross.
Status DetectBlankSide(SheetSide& side);

// Along with their frayed rims.
void PaintHolesWithColor(MutableImageView image, std::span<const HoleEntry> holes, Bgr color);

}  // namespace yelm
