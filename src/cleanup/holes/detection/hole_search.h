// What all stages of the search for holes work with. Everything is in pixels of the working mask.
#pragma once

#include "cleanup/holes/detection/hole_settings.h"
#include "cleanup/page_lengths.h"
#include "records/holes.h"

namespace yelm {

// The ring between two outlines.
struct HoleBand {
  Tetragon start{};
  Tetragon end{};

  bool Contains(PixelPoint point) const { return IsPointBetweenTetragons(start, end, point.x, point.y); }
  // The SideBit of each side of the inner outline that the point lies beyond.
  int SidesOf(PixelPoint point) const;
};

struct HoleSearch {
  // At least one kind of hole must be enabled.
  HoleSearch(const HoleDetectSettings& wanted, ImageView working_mask, int scale, const Tetragon& outline);

  int Pixels(int at_300_dpi) const { return PixelsAt(mask.x_dpi(), at_300_dpi); }
  HoleBand BandOf(const HoleBandSettings& kind) const;
  void ClampToMask(HoleEntry& hole) const;

  const HoleDetectSettings& settings;
  ImageView mask;   // black where a hole may be
  int enlargement;  // against the page's image; at least 1
  Tetragon page;
  HoleBand reach;   // in which any pixel of a hole lies
  HoleBand common;  // in which the centre of a hole of any kind lies
};

}  // namespace yelm
