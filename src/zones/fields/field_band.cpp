#include "zones/fields/field_band.h"

#include <cstdlib>

#include "imaging/profile_extremes.h"

namespace yelm {
namespace {

constexpr int kHeightTolerancePercent = 20;

// The row of one edge of the band, and the height of the peak that gave it.
using BandEdge = ProfileExtreme;

// All rows are counted from the zone's edge inwards.
struct EdgeSearch {
  Vector<int> profile;
  int end;            // of the rows searched
  int reference_row;  // that a second peak must beat when the first lies at the zone's edge
};

// The strongest edge, and one that lies well apart from it, if there is one. Each is moved outwards to half its peak.
Vector<BandEdge> FindBandEdges(const EdgeSearch& search) {
  const Vector<int>& profile = search.profile;
  const int spacing = Count(profile) / 10;
  const auto at_half_height = [&](BandEdge peak, auto may_stop_at) {
    for (int row = peak.index; row >= 0; --row) {
      if (profile[row] < peak.value / 2 && may_stop_at(row)) return BandEdge{peak.value, row + 1};
    }
    return peak;
  };
  const BandEdge first =
      at_half_height(FindMaxInRange(profile, 0, std::max(search.end - 1, 0), {-1}), [](int) { return true; });

  const auto is_apart = [&](int row) { return std::abs(row - first.index) > spacing; };
  BandEdge second{profile[first.index <= spacing ? std::max(search.reference_row, 0) : 0], -1};
  for (int row = 0; row < search.end; ++row) {
    if (is_apart(row) && profile[row] > second.value) second = {profile[row], row};
  }
  if (second.index < 0) return {first};
  return {first, at_half_height(second, [&](int row) { return is_apart(row) && profile[row] > 0; })};
}

Span FindTextBand(const RowProfiles& profiles, int expected_height) {
  const int height = profiles.rows();
  const int last = height - 1;
  const Vector<int> upwards(profiles.bottom_edges.rbegin(), profiles.bottom_edges.rend());
  const Vector<BandEdge> tops = FindBandEdges({profiles.top_edges, height / 3, height / 4 - 1});
  const Vector<BandEdge> bottoms = FindBandEdges({upwards, last - 2 * height / 3, last - (3 * height / 4 + 1)});

  Span band{tops[0].index, last - bottoms[0].index};
  if (expected_height <= 0) return band;
  int best_score = tops[0].value + bottoms[0].value;
  for (const BandEdge& bottom : bottoms) {
    for (const BandEdge& top : tops) {
      const Span rows{top.index, last - bottom.index};
      const bool fits = std::abs(rows.length() - expected_height) * 100 / expected_height < kHeightTolerancePercent;
      if (!fits || top.value + bottom.value <= best_score) continue;
      best_score = top.value + bottom.value;
      band = rows;
    }
  }
  return band;
}

}  // namespace

Result<Rect> MeasureFieldText(const BitonalZone& zone, ZoneColorFlags inks, int expected_height, int side_margin) {
  const auto [width, height] = zone.box.size();
  YELM_ASSIGN(const RowProfiles profiles, ComputeZoneRowProfiles(zone, inks, 0, width, side_margin));
  const Span band = FindTextBand(profiles, expected_height);

  const Vector<int> columns = ComputeZoneColumnProfile(zone.bitonal, band.first, band.length());
  const auto is_inked = [least = height / 20](int count) { return count > least; };
  const auto left = std::ranges::find_if(columns, is_inked);
  if (left == columns.end()) return Rect{0, band.first, width - 1, band.last};
  const auto right = std::find_if(columns.rbegin(), columns.rend(), is_inked).base() - 1;
  return Rect{static_cast<int>(left - columns.begin()), band.first, static_cast<int>(right - columns.begin()),
              band.last};
}

}  // namespace yelm
