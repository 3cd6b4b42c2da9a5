/*
 * Fits a rectangle to the page boundary and snaps it to a nominal page size that it nearly has.
 */
#include "pagedetect/outline/content_crop.h"

#include <cmath>

#include "pagegeom/outline/rotated_rect.h"

namespace yelm {

void CropToContent(const InertPageSettings& settings, ImageView image, const PageBoundary& boundary,
                   RotatedRect& rect) {
  constexpr Point kNominalInches[] = {{6, 2.75}, {5.5, 8.5}, {8.5, 11}, {8.5, 14}, {11, 14}};
  FitRotatedRectToSides(0, image.size(), boundary, nullptr, rect);
  // A `fit_to_page` of 0 or less keeps the plain fit, and one above the table's length tries the
  // whole table.
  for (int i = 0; i < std::min(settings.fit_to_page, Count(kNominalInches)); ++i) {
    const Point nominal{kNominalInches[i].x * image.x_dpi(), kNominalInches[i].y * image.y_dpi()};
    const Point shortfall = nominal - ToPoint({rect.RotWidth, rect.RotHeight});
    // At 200 dpi the 8.5 by 11 page is 1700 by 2200 pixels, and a margin of 0.25 lets each
    // dimension miss by 50 either way.
    if (std::abs(shortfall.x) > settings.fit_to_page_x_margin * image.x_dpi() ||
        std::abs(shortfall.y) > settings.fit_to_page_y_margin * image.y_dpi()) {
      continue;
    }
    rect.ShiftX += shortfall.x / 2;
    rect.ShiftY += shortfall.y / 2;
    rect.RotWidth = RoundToInt(nominal.x);
    rect.RotHeight = RoundToInt(nominal.y);
    return;
  }
}

}  // namespace yelm
