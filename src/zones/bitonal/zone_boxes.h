// Moving a zone's box to where its field is on this page.
#pragma once

#include "zones/zone_settings.h"

namespace yelm {

// The box of the black pixels, within `margin` of the box, that have one of the inks' colours on the page. Nothing
// when they cover less than two rows or columns.
std::optional<Rect> ShrinkZoneToInk(ImageView page, ImageView bitonal, const Rect& box, int margin,
                                    ZoneColorFlags inks);
// kInvalidParameter when too little of it lies on the page.
Result<Rect> ExpandZoneBox(const Rect& box, int margin, Size page);
Rect ShiftZoneBox(const Rect& box, PixelPoint by, Size page);

// The top-left corner of a zone whose text has been located.
struct ZoneAnchor {
  PixelPoint expected;
  PixelPoint found;
  int MaxShiftX = 0;
};

// The nearest anchor, and of equals the latest; null when that is more than a third of the page above or below.
const ZoneAnchor* FindAnchorZone(std::span<const ZoneAnchor> anchors, PixelPoint corner, int page_height);

// Whether the band, without its rim, lacks a component of the given height.
Result<bool> IsLineBandEmpty(ImageView bitonal, int band_top, int band_height, int first_column, int least_height);

// Copies the pixels of a box whose colour has the given label in a colour cube, to an image of any format.
void CopyColourClassPixels(ImageView source, const Rect& box, int label, std::span<const int> cube_labels,
                           MutableImageView target);
// Whether both points of the first segment lie above the second's, and both segments run to the right.
constexpr bool TestBoxOrder(Point first_start, Point first_end, Point second_start, Point second_end) {
  return first_start.x < first_end.x && second_start.x < second_end.x && first_start.y < second_start.y &&
         first_end.y < second_end.y;
}

}  // namespace yelm
