// What printing, scanning and thresholding do to a shape.
#pragma once

#include "drawing/plane.h"

namespace yelm::train {

struct Printing {
  double em_pixels = 50;  // 12 points at 300 dpi
  double wear = 1;        // 0 for laser print on a good scanner, 1 for anything up to an old book or a fax
  double max_tilt_degrees = 3;
  double max_stretch = 1.12;
  double defocus_ems = 0;  // further blur, as of a small picture that was enlarged
  double margin_ems = 0;   // paper around the ink, for a box that is wider than it
};

struct Scanned {
  Image image;  // bitonal
  Rect ink;     // empty when nothing was left
  // Where the origin of the shape went, and how long an em has become.
  Point origin{};
  Point em{};
};

Scanned PrintAndScan(Outline shape, const Printing& printing, Random& random);
// The box of the black pixels inside `area`.
Rect InkBox(ImageView image, const Rect& area);
// Moves each edge by up to this share of the longer side, more often outwards.
Rect Loosened(const Rect& box, double share, Random& random);

}  // namespace yelm::train
