// Which components of a page may be characters, first by their shape and then by a network's opinion.
#pragma once

#include "imaging/bitonal/components.h"
#include "networks/classifier.h"
#include "records/orientation.h"

namespace yelm {

// Lengths and areas are in pixels at 200 dpi.
struct CharacterShapeLimits {
  int crossing_limit = 3;  // for two thirds of the rows, and of the columns
  int min_side = 11;
  int max_fill = 75;  // percent of the box; both limits are excluded
  int min_fill = 4;
  int size_divisor = 4;  // a character is at most the image's longer side divided by this
  int min_pixels = 20;
  int angle_tolerance = 25;  // degrees by which a thin stroke must avoid the diagonals
  double max_aspect = 3.0;
  double thin_ratio = 0.18;  // a component with a smaller ratio of its moments is a thin stroke
  double min_ratio = 0.05;
};

// With the crossing limit of the simple scripts.
CharacterShapeLimits SimpleCharacterLimits(const CharacterShapeSettings& shape);

// `image` is the bitonal one in which the component was found.
bool IsCharacterComponent(ImageView image, const Component& component, const CharacterShapeLimits& limits);
// Whether more than a third of the rows, or of the columns, cross the component more than `limit` times.
bool IsCrossedMoreThan(const ComponentCrossings& crossings, int limit);

// A grey or colour box this small is classified better when it is enlarged before it is thresholded.
constexpr bool IsSmallGlyph(const Rect& box) { return box.width() < kGlyphSide && box.height() < kGlyphSide; }
// The small box of a grey or colour image, two or three times enlarged and bitonal. The result is the glyph's size.
Result<Image> ExtractGlyphImage(ImageView image, const Rect& box, int threshold);

// For a pixel of any format. Green counts four times as much as red and blue.
inline bool IsDarkerThan(ImageView image, int x, int y, int threshold) {
  if (image.is_bitonal()) return IsBlack(image.row(y), x);
  const uint8_t* pixel = image.pixel(x, y);
  return image.is_gray() ? *pixel < threshold : pixel[kRed] + 4 * pixel[kGreen] + pixel[kBlue] < 6 * threshold;
}

struct CandidateSearch {
  int first_slot = kMicrCandidateSlot;  // of the character table, with the classes "MG"
  int second_slot = 0;                  // 0 for none
  // The columns to search in each row, both ends included; none for the whole image. A bitonal image is always searched
  // whole.
  std::span<const Span> row_spans;
  uint8_t threshold = 128;
  int min_side = 11;  // pixels at 200 dpi
  double first_margin = 0.2;
  double second_margin = 0.2;
  int capacity = 256;  // of each list
};

// The boxes that each of the two networks takes for characters, whichever way they are turned.
struct CharacterCandidates {
  Vector<Rect> first;
  Vector<Rect> second;
};
Result<CharacterCandidates> FindCharacterCandidates(ImageView image, const CandidateSearch& search);

}  // namespace yelm
