// What the stages of page detection work on.
#pragma once

#include <optional>

#include "pagegeom/maps/point_maps.h"
#include "pagegeom/rectify/rectification_target.h"
#include "records/barcodes.h"
#include "records/page_detect_results.h"
#include "records/page_detect_settings.h"
#include "records/text_lines.h"

namespace yelm {

inline constexpr Status kBadOutline{YELM_ERROR_LABEL_NOT_FOUND};
inline constexpr Status kPageRejected{YELM_ERROR_PAGE_REJECTED};

// One face of a sheet. Detection may cut, scale or rectify the image, and moves the barcodes and text lines with it.
struct SheetFace {
  PageDetectSettings settings;
  Image& image;
  PageDetectResults results;
  BarcodeResults barcodes;
  TextLineList text_lines;
};

// How a page that is not a rectangle in the image becomes one.
struct Rectification {
  PhotoToUprightMap map;
  RectificationTarget target;
  PageBoundary photo_boundary;  // the points as they were before they were mapped
};

// The page as found on one face.
struct DetectedPage {
  PageBoundary boundary;
  // `lms` and `crop`, which stay in the coordinates of the image as it was searched.
  CornerSetPair outline;
  // The fitted and the enclosing rectangle, which follow the boundary.
  CornerSetPair page;
  // Present while the boundary is in the coordinates of the rectified page.
  std::optional<Rectification> rectification;
  Tetragon page_area{};  // in which colours are measured
  bool whole_image_fallback = false;
  Image uncut;  // kept only when filler bands are to be put back
};

}  // namespace yelm
