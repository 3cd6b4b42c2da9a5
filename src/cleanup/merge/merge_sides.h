// Lays the front and the back of a sheet out on one canvas.
#pragma once

#include "core/attribute_store.h"
#include "imaging/drawing/ink.h"

namespace yelm {

enum class MergeLayout { kAutomatic, kFrontLeft, kFrontAbove, kBackLeft, kBackAbove };

struct MergeSettings {
  bool square_side_by_side = true;  // the automatic layout of a nearly square page
  MergeLayout layout = MergeLayout::kAutomatic;
  int gap = 40;  // around the whole and between the frames
  bool framed = true;
  int frame_width = 10;
  Ink frame;
  Ink fill = {{kWhite, kWhite, kWhite}, kWhite, true};
  bool prorate = true;   // the widths are pixels at 200 dpi
  Point largest_page{};  // inches, in either orientation
  double square_tolerance = 0.02;
};

struct MergedSheet {
  Image image;  // in the deeper of the two formats
  PerFace<PixelPoint> offsets;
};

// kInvalidParameter: the resolutions or the sizes of two colour pixels differ, or the layout is unknown.
Result<MergedSheet> MergeFrontBack(const MergeSettings& settings, PerFace<ImageView> faces);

}  // namespace yelm
