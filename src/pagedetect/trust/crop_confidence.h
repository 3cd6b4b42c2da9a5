// How well edge points support each side of a page rectangle, and what becomes of a side that they do not.
#pragma once

#include "records/page_boundary.h"
#include "records/page_detect_results.h"
#include "records/page_detect_settings.h"

namespace yelm {

struct CropSupport {
  const PageBoundary& boundary;
  const PageBoundary* other_face = nullptr;  // counts on the sides that the boundary shares with it
  Rect scanned_area;
  double tolerance = 0;  // pixels
};

// For the sides whose SideBit is in the mask: the percentage of scan lines with a point on that side of `page`, which
// may exceed 100. Unless `rect.found`, with any point at all.
void ComputeCropConfidences(const Tetragon& page, int side_mask, const CropSupport& support, RotatedRect& rect);
// The weakest side's.
void UpdateCropConfidence(RotatedRect& rect);

// Extends the page to the image's margin on each side that is not trusted, and fits `rect` and `use_page` again.
// Answers true, leaving that undone, when so few sides are trusted that the whole image should be used. The settings'
// offsets are still in units.
[[nodiscard]] bool EvaluateDetectionConfidence(const PageDetectSettings& settings, ImageView image, RotatedRect& rect,
                                               PageBoundary& boundary, const PageBoundary* other_face,
                                               Tetragon& use_page);

}  // namespace yelm
