// Finding the rows that a block of text of known height takes in its zone.
#pragma once

#include "zones/zone_profiles.h"

namespace yelm {

// An edge that was not found is a guess, or the zone's own.
struct TextBlock {
  int top = 0;
  int bottom = 0;
  bool TopFound = false;
  bool BottomFound = false;
};

// The window of that height with the most inked rows, its ends moved to the nearest edges.
TextBlock FindTextBlockRows(const RowProfiles& profiles, int expected_height);
// Lowers a threshold on the black pixels of each row until the rows above it have that height. The zone is taken to
// be followed by white rows, up to `row_count`, so that a zone of about that height is not its own best match.
TextBlock FindTextBlockRowsBySweep(ImageView bitonal, int row_count, int expected_height);
// The darkest rows of that height in the middle three quarters of a grey image, and a fifth more on both sides.
Span FindDarkestBand(ImageView gray, int height);

}  // namespace yelm
