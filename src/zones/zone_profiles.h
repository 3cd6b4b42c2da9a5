// Counts along the rows and columns of a bitonal zone, each smoothed over three entries.
#pragma once

#include "zones/zone_settings.h"

namespace yelm {

struct RowProfiles {
  Vector<int> top_edges;  // white above black
  Vector<int> bottom_edges;
  Vector<int> ink;

  int rows() const { return Count(ink); }
  RowProfiles Part(Span rows) const;
};

// The bitonal image of a box of a colour page.
struct BitonalZone {
  ImageView page;
  Rect box;
  Image bitonal;
};

// Looks only at the zone's left three quarters, where even a short text is, and there between `from` plus a margin and
// `to`. kInvalidParameter: a zone of more than 700 rows.
Result<RowProfiles> ComputeZoneRowProfiles(const BitonalZone& zone, ZoneColorFlags inks, int from, int to, int margin);

// Black pixels for each column of the zone, in a band without its outermost rows.
Vector<int> ComputeZoneColumnProfile(ImageView bitonal, int band_top, int band_height, int first_column = 0);

// Adds the print in a window, given in the zone's pixels, to the image that replaces the page: black pixels to a
// bitonal one, and the page's own to a colour one.
void DrawZoneWindow(const BitonalZone& zone, Rect window, MutableImageView output);

}  // namespace yelm
