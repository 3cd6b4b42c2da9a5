// The three ways of describing a page by layers: text and paper, a palette of inks, and blocks of up to four colours.
#pragma once

#include "docout/document_records.h"
#include "docout/layers/layer_colors.h"

namespace yelm {

struct SeparatedPage {
  Image image;         // padded to whole blocks, and in colour unless the page is bitonal
  Image bitonal;       // black on the text, be that dark or light
  Image picture_mask;  // black on the pictures; may be empty
  Vector<Rect> pictures;
  bool inverted = false;    // light on dark
  bool whole_page = false;  // better written as one picture, and so without layers
  Bgr background = {kWhite, kWhite, kWhite};
  LayerList layers;
};

// The pixels that a page's sides must be multiples of, and the reduction of block layers.
int BlockFactor(const CompressionProfile& profile, Resolution resolution);

// Tidies the pictures' boxes, adds the layers, and makes the text and paper in those boxes look like the layers.
Status BuildPageLayers(const CompressionProfile& profile, SeparatedPage& page);

}  // namespace yelm
