// The inks that the text of a page is printed in.
#pragma once

#include "docout/document_records.h"
#include "imaging/color/color_distance.h"

namespace yelm {

// Also the label of a colour that no entry stands for.
inline constexpr int kMaxPaletteColors = 100;

struct PaletteEntry {
  Bgr color{};
  SquaredLuv luv;
  int pixelCount = 0;
};

struct TextPalette {
  Vector<PaletteEntry> entries;  // the commonest first
  Vector<int> cell_labels;       // the entry for each cell of the colour cube
};

// From the pixels of a colour image that are black in the mask. It is empty only when there are none.
Result<TextPalette> BuildTextPalette(const CompressionProfile& profile, ImageView color, ImageView text_mask);

}  // namespace yelm
