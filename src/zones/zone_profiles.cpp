/*
 * Measures where print lies in a bitonal zone, as smoothed counts for its rows and columns, and
 * copies windows of it to the output image. The row counts combine two images: the bitonal one
 * says which pixels are black, and the colour page at the same place says whether the ink is of a
 * wanted kind. Zone coordinates become page coordinates by adding the box's left and top.
 */
#include "zones/zone_profiles.h"

#include "imaging/bitonal/black_counts.h"
#include "imaging/color/color_distance.h"
#include "imaging/smoothing.h"
#include "zones/zone_ink.h"

namespace yelm {
namespace {

constexpr int kMaxZoneRows = 700;

bool HasInkAround(ImageView page, int x, int y, ZoneColorFlags inks) {
  // One pixel of the right colour among the nine is enough, so a black pixel at the pale rim of a
  // stroke still counts.
  const Rect around = Rect{x, y, x, y}.Grown(1, 1).ClippedTo(page.bounds());
  for (int row = around.top; row <= around.bottom; ++row) {
    for (int column = around.left; column <= around.right; ++column) {
      if (IsZoneInkPixel(ColorAt(page.pixel(column, row)), inks)) return true;
    }
  }
  return false;
}

// The zone's last row is averaged with an empty one below it.
void Smooth(Vector<int>& profile) {
  profile.push_back(0);
  profile = SmoothIntsMovingAverage(profile, 1);
  profile.pop_back();
}

}  // namespace

RowProfiles RowProfiles::Part(Span rows) const {
  const auto cut = [&](const Vector<int>& all) {
    // The span includes its last row, and the part's rows count from 0 again.
    return Vector<int>(all.begin() + rows.first, all.begin() + rows.last + 1);
  };
  return {cut(top_edges), cut(bottom_edges), cut(ink)};
}

Result<RowProfiles> ComputeZoneRowProfiles(const BitonalZone& zone, ZoneColorFlags inks, int from, int to, int margin) {
  const auto [width, height] = zone.box.size();
  if (height > kMaxZoneRows) return kInvalidParameter;
  margin = std::min(margin, width / 8);
  // A zone 400 wide with a margin of 20, from 0 to 400, gives columns 20 to 299.
  const Span columns{std::max(from + margin, 0), std::min({3 * width / 4, width - margin, to}) - 1};

  RowProfiles profiles{Vector<int>(height), Vector<int>(height), Vector<int>(height)};
  for (int y = 2; y <= height - 3; ++y) {
    for (int x = columns.first; x <= columns.last; ++x) {
      const bool black = IsBlack(zone.bitonal.row(y), x);
      const bool black_below = IsBlack(zone.bitonal.row(y + 1), x);
      if (black != black_below) ++(black ? profiles.bottom_edges : profiles.top_edges)[y];
      // Entry y counts the ink of row y + 1, the lower side of the edges counted in the same
      // entry.
      if (black_below && HasInkAround(zone.page, zone.box.left + x, zone.box.top + y, inks)) ++profiles.ink[y];
    }
  }
  for (Vector<int>* profile : {&profiles.top_edges, &profiles.bottom_edges, &profiles.ink}) Smooth(*profile);
  return profiles;
}

Vector<int> ComputeZoneColumnProfile(ImageView bitonal, int band_top, int band_height, int first_column) {
  // Columns outside the band keep a count of 0 before smoothing.
  const Rect band =
      Rect{first_column + 2, band_top + 1, bitonal.width() - 4, band_top + band_height - 2}.ClippedTo(bitonal.bounds());
  Vector<int> profile(bitonal.width());
  if (!band.empty()) std::ranges::copy(CountBlackPixelsPerColumn(bitonal, band), profile.begin() + band.left);
  return SmoothIntsMovingAverage(profile, 1);
}

void DrawZoneWindow(const BitonalZone& zone, Rect window, MutableImageView output) {
  window = window.ClippedTo(zone.bitonal.bounds());
  for (int y = window.top; y <= window.bottom; ++y) {
    const int page_y = zone.box.top + y;
    for (int x = window.left; x <= window.right; ++x) {
      const int page_x = zone.box.left + x;
      if (output.is_bitonal() && IsBlack(zone.bitonal.row(y), x)) SetBlack(output.row(page_y), page_x);
      if (output.is_color()) std::copy_n(zone.page.pixel(page_x, page_y), 3, output.pixel(page_x, page_y));
    }
  }
}

}  // namespace yelm
