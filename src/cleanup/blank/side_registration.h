// Brings the print of one side of a sheet, the source, onto its ghost on the other, the candidate.
#pragma once

#include "cleanup/blank/blank_page_settings.h"
#include "pagegeom/fits/robust_fit.h"

namespace yelm {

// An affine map, as the distances by which a point of the source moves.
struct SideRegistration {
  RobustPlane across;
  RobustPlane down;
};

struct RegisteredSide {
  ImageView image;  // for its size and resolution
  Tetragon page{};
  ImageView print;  // grey, half the size of the image, dark where there is print
};

// The identity when too few blocks of print can be matched. No more than `max_blocks` are used.
SideRegistration RegisterSides(const BlankPageSettings& settings, const RegisteredSide& source,
                               const RegisteredSide& candidate, int64_t max_blocks);

// From the candidate to the source.
PixelPoint InverseMapPoint(const SideRegistration& map, int x, int y);

}  // namespace yelm
