// The colours of a page, reduced to a few labelled clusters.
#pragma once

#include <span>

#include "binarize/pictures/color_object_settings.h"
#include "imaging/color/dominant_colors.h"

namespace yelm {

// The mean colour of the cube cells that share a label.
struct LabelColor {
  Bgr color{};
  int count = 0;  // pixels
};

// The labels come in three bands: the paper's colours, those of even areas, and the rest, mostly those of edges.
struct PageColors {
  Vector<int> labels;  // for each cell of the colour cube; kUnlabelledCell for one that is not on the page
  Vector<LabelColor> palette;
  Vector<bool> is_background;  // for each label of the first band; some have turned out not to be
  int dominant = 0;
  int even_end = 0;  // where the second band ends

  int background_end() const { return Count(is_background); }
  int label_count() const { return Count(palette); }
  bool IsBackground(int label) const { return label < background_end() && is_background[label]; }
  int LabelAt(ImageView image, int x, int y) const { return labels[CubeCellOf(image.pixel(x, y), image.channels())]; }
};

// The page within its image.
struct PageArea {
  Vector<Span> rows;  // the last column of each is the page's edge, and is not counted
  int64_t pixels = 0;
};

// Also paints what lies outside the page in the paper's colour.
PageColors AnalysePageColors(const ColorObjectSettings& settings, MutableImageView image, const PageArea& page);

// Whether the labels that dominate a block somewhere are all shades of one background colour.
bool IsMonochromePage(const PageColors& colors, const Vector<bool>& dominates_a_block, double max_distance);

}  // namespace yelm
