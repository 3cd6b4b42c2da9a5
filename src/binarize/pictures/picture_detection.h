// Finding the photographs and drawings of a grey or colour page.
#pragma once

#include "binarize/pictures/color_object_settings.h"
#include "records/color_objects.h"

namespace yelm {

// Bitonal images of the page's size, either of which may be left out.
struct PictureHints {
  ImageView text;      // black on print, which says nothing about the colours around it
  ImageView barcodes;  // black where no picture can be
};

struct Pictures {
  Image mask;  // black on the pictures
  ColorObjectList objects;
};

Pictures DetectColorObjects(const ColorObjectSettings& settings, const Tetragon& outline, ImageView image,
                            const PictureHints& hints = {});

}  // namespace yelm
