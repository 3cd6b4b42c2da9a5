// Binarizing and reading the grey image of one field.
#pragma once

#include "core/attribute_store.h"
#include "records/text_lines.h"

namespace yelm {

// 0 votes among twenty thresholds, 1 to 5 are the positions of the page binarizer's sliders, and 6 and 7 follow the
// histogram from column to column.
inline constexpr int kZoneMethodCount = 8;
// Added to the methods 1 to 5, gives them fixed thresholds.
inline constexpr int kFixedEdgeMethods = 10;

// The zone's bitonal image, which with `recognize` is read into `line` by that line's network and template. An unknown
// method gives an empty image.
Result<Image> FindTextLinesInZone(const AttributeStore& store, ImageView gray, int method, bool recognize,
                                  TextLineRecord& line);

// Reads all of a bitonal image as one line, in place of what the line held.
Status RecognizeZoneLine(ImageView bitonal, TextLineRecord& line);

}  // namespace yelm
