// Scans rows and columns of a grey or colour image for the page's edges.
#pragma once

#include "pagedetect/edges/line_search.h"
#include "pagegeom/fits/rectangle_fit.h"

namespace yelm {

// What an earlier pass has found. Once the fit has both sides of a direction, that direction's searches stay out of the
// inner area.
struct PriorPage {
  SlopedRectangleFit fit;
  Tetragon inner_area{};
};

// Lives for all passes over one image, and remembers each line so that a finer pass searches only the new ones.
class EdgeScanner {
 public:
  // The settings must outlive the scanner; their offsets are pixels, their `corner_mask_rad` is still in units.
  EdgeScanner(ImageView image, const PageDetectSettings& settings, const PerSide<BackgroundColourStats>& backgrounds);

  // Both follow the steps and streak flags of a boundary allocated for this image, and replace two of its lists. The
  // row pass also sets the range of the column pass, so it goes first.
  void ScanRowsForLeftRightEdges(const PriorPage& prior, PageBoundary& boundary);
  void ScanColumnsForTopBottomEdges(const PriorPage& prior, PageBoundary& boundary);

 private:
  // Answers the outermost edges, unless one of the two sides has none.
  std::optional<Span> ScanLines(Side near_side, Span lines, int step, const PriorPage& prior,
                                const PageBoundary& boundary);
  bool IsUnwanted(Side side, PixelPoint edge, const PageBoundary& boundary) const;

  EdgeSearchState state_;
  int corner_mask_radius_;
};

bool IsNearExternalCorner(const Tetragon& corners, int radius, PixelPoint point);

// The pixels between scan lines for an image of this size, at least 1: small pages are scanned more densely.
int ScanStepForImage(int large_page_step, Size image, const EdgeScanSettings& settings);

}  // namespace yelm
