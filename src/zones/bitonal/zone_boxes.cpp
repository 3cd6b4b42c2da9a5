/*
 * Fits a zone's box to the page at hand and answers questions about what lies inside a box. Boxes
 * include their last row and column, and they are clipped or clamped to the page before pixels are
 * read. The functions are independent of each other and keep no state.
 */
#include "zones/bitonal/zone_boxes.h"

#include <cstdlib>

#include "imaging/bitonal/components.h"
#include "imaging/color/color_distance.h"
#include "imaging/color/dominant_colors.h"
#include "imaging/drawing/ink.h"
#include "zones/zone_ink.h"

namespace yelm {
namespace {

constexpr int kMinZoneSide = 9;

Bgr ColorOfPixel(ImageView image, int x, int y) {
  const uint8_t* pixel = image.pixel(x, y);
  // A grey level is repeated in the three channels, so that callers can treat grey and colour
  // pages alike.
  return image.is_color() ? ColorAt(pixel) : Bgr{*pixel, *pixel, *pixel};
}

}  // namespace

std::optional<Rect> ShrinkZoneToInk(ImageView page, ImageView bitonal, const Rect& box, int margin,
                                    ZoneColorFlags inks) {
  // Clipped to the page only, so the bitonal image must be at least as large.
  const Rect search = box.Grown(margin, margin).ClippedTo(page.bounds());
  // Starts inside out, so that the first pixel found sets all four sides; if none is found, the
  // test at the end fails.
  Rect inked{INT_MAX, INT_MAX, -1, -1};
  for (int y = search.top; y <= search.bottom; ++y) {
    for (int x = search.left; x <= search.right; ++x) {
      if (IsBlack(bitonal.row(y), x) && IsZoneInkPixel(ColorOfPixel(page, x, y), inks))
        inked = inked.UnitedWith({x, y, x, y});
    }
  }
  return inked.left < inked.right && inked.top < inked.bottom ? std::optional(inked) : std::nullopt;
}

Result<Rect> ExpandZoneBox(const Rect& box, int margin, Size page) {
  const Rect grown = box.Grown(margin, margin).ClippedTo(BoundsOf(page));
  // Checked after clipping, so a large box that hangs off the page can fail too.
  if (std::min(grown.width(), grown.height()) < kMinZoneSide) return kInvalidParameter;
  return grown;
}

// Each side is clamped on its own, so a box can shrink at the border: columns 950-990 moved by 30
// on a page 1000 wide become 980-999.
Rect ShiftZoneBox(const Rect& box, PixelPoint by, Size page) {
  const auto x = [&](int column) { return std::clamp(column + by.x, 0, page.width - 1); };
  const auto y = [&](int row) { return std::clamp(row + by.y, 0, page.height - 1); };
  return {x(box.left), y(box.top), x(box.right), y(box.bottom)};
}

const ZoneAnchor* FindAnchorZone(std::span<const ZoneAnchor> anchors, PixelPoint corner, int page_height) {
  const auto distance = [&](const ZoneAnchor& anchor) {
    return Square<int64_t>(anchor.expected.x - corner.x) + Square<int64_t>(anchor.expected.y - corner.y);
  };
  // Goes backwards because min_element returns the first of equals, which is then the latest
  // anchor. The result points into the caller's anchors.
  const auto nearest = std::ranges::min_element(anchors.rbegin(), anchors.rend(), {}, distance);
  // Only the nearest anchor is tested; if it is too far up or down, no other one is tried.
  return nearest != anchors.rend() && std::abs(nearest->expected.y - corner.y) <= page_height / 3 ? &*nearest : nullptr;
}

Result<bool> IsLineBandEmpty(ImageView bitonal, int band_top, int band_height, int first_column, int least_height) {
  const Rect band =
      Rect{first_column + 2, band_top + 1, bitonal.width() - 3, band_top + band_height - 1}.ClippedTo(bitonal.bounds());
  // A trimmed band that is no taller than the least height counts as empty without a search.
  if (band.empty() || band.width() < 3 || band.height() <= least_height) return true;
  // Components are found in a cut-out copy, so a stroke that crosses the band counts only with its
  // part inside.
  YELM_ASSIGN(const ComponentSet components, FindComponents(CopyImageRect(bitonal, band)));
  return std::ranges::none_of(components, [&](const Component& one) { return one.height() >= least_height; });
}

// Target pixels are painted at the source's coordinates, and those of other classes are left
// untouched. `cube_labels` needs an entry for each cell of the cube.
void CopyColourClassPixels(ImageView source, const Rect& box, int label, std::span<const int> cube_labels,
                           MutableImageView target) {
  if (source.is_bitonal()) return;
  const Rect inside = box.ClippedTo(source.bounds());
  for (int y = inside.top; y <= inside.bottom; ++y) {
    for (int x = inside.left; x <= inside.right; ++x) {
      if (cube_labels[CubeCellOf(source.pixel(x, y), source.channels())] != label) continue;
      PaintRow(target, y, {x, x}, Ink::ByFirstByte(ColorOfPixel(source, x, y), false));
    }
  }
}

}  // namespace yelm
