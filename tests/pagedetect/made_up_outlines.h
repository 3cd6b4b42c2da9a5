// Scans and edge points with a known outline, for the stages of page detection.
#pragma once

#include <algorithm>

#include "pagedetect/side_frame.h"
#include "support/environment.h"
#include "support/pages.h"

namespace yelm::test {

// 600 by 800 pixels of text at 200 dpi.
inline Scan SmallScan(PixelFormat format, const ScanOptions& options, uint8_t paper = 240) {
  InitLibrary();
  const TextPage page =
      MakeTextPage({.width_inches = 3, .height_inches = 4, .dpi = 200, .margin_inches = 0.3, .paper = paper});
  Scan scan = ScanPage(InFormat(page.image, format == PixelFormat::kBitonal ? PixelFormat::kGray : format), options);
  scan.image = InFormat(scan.image, format);
  return scan;
}

inline Image PlainImage(Size size, PixelFormat format, uint8_t level) {
  InitLibrary();
  return {size, format, {200, 200}, level};
}

// The points that scans at this step would find around an upright page.
inline PageBoundary BoundaryAround(const Rect& page, Size image, int step) {
  InitLibrary();
  PageBoundary boundary = AllocatePageBoundarySides(image);
  boundary.step_x = boundary.step_y = step;
  boundary.fit_label = kEdgeRegular;
  for (const Side side : kSides) {
    const Span along = SpanAlong(side, page);
    for (int line = along.first + step; line < along.last; line += step) {
      const Point point = ToPoint(PixelAtSide(side, line, EndAt(side, SpanAcross(side, page))));
      boundary.sides[side].push_back({point.x, point.y, kEdgeRegular});
    }
  }
  return boundary;
}

inline int CountRejected(const Vector<EdgePoint>& points) {
  return static_cast<int>(std::ranges::count_if(points, [](const EdgePoint& point) { return point.label < 0; }));
}

}  // namespace yelm::test
