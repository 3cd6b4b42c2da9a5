#include "cleanup/holes/detection/hole_profiles.h"

#include "imaging/bitonal/black_counts.h"

namespace yelm {
namespace {

constexpr int kLargestProfileValue = 999;
constexpr int kLowPercentile = 5;
constexpr int kHighPercentile = 90;
constexpr int kMaxExcludedColumns = 6;
constexpr int kRefusedElongation = 3;

// The black counts of some rows or columns.
struct Profile {
  Span positions;
  Vector<int> counts;

  int At(int position) const { return counts[position - positions.first]; }
};

struct ProfileSummary {
  int centroid = 0;
  int level = 0;  // below which a row or column is outside the hole
};

// Nothing for a profile without a hump. Its last entry is left out.
std::optional<ProfileSummary> Summarise(const HoleDetectSettings& settings, const Profile& profile) {
  Vector<int> values;
  int64_t total = 0;
  int64_t moment = 0;
  for (int position = profile.positions.first; position < profile.positions.last; ++position) {
    values.push_back(std::min(profile.At(position), kLargestProfileValue));
    total += profile.At(position);
    moment += int64_t{position} * profile.At(position);
  }
  if (total == 0) return std::nullopt;
  std::ranges::sort(values);
  const int high = values[MulDiv(Count(values), kHighPercentile, 100)];
  const int low = std::max(1, values[MulDiv(Count(values), kLowPercentile, 100)]);
  if (settings.Min_To_Max_Perc * high / 100 < low) return std::nullopt;
  return ProfileSummary{static_cast<int>(moment / total), (high - low) * settings.Good_Hole_Percent / 100 + low};
}

// Walks outwards to the first low entry that follows `skip` others, and adds to `gaps` those that it bridged.
int FindEdge(const Profile& profile, ProfileSummary summary, int step, int skip, Vector<int>& gaps) {
  int edge = step < 0 ? profile.positions.first : profile.positions.last;
  int low_run = 0;
  for (int position = summary.centroid; profile.positions.Contains(position); position += step) {
    if (profile.At(position) >= summary.level) {
      low_run = 0;
    } else if (low_run++ >= skip) {
      edge = position;
      break;
    } else if (Count(gaps) < kMaxExcludedColumns) {
      gaps.push_back(position);
    }
  }
  for (int rim = edge - step; !gaps.empty() && gaps.back() == rim; rim -= step) gaps.pop_back();
  return edge;
}

// False when there is no hump, or one of the wrong size.
bool NarrowToHump(const HoleDetectSettings& settings, const Profile& profile, int dpi, int& first, int& last,
                  Vector<int>& gaps) {
  const std::optional<ProfileSummary> summary = Summarise(settings, profile);
  if (!summary) return false;
  first = FindEdge(profile, *summary, -1, PixelsAt(dpi, settings.Skip), gaps);
  last = FindEdge(profile, *summary, 1, PixelsAt(dpi, settings.Skip), gaps);
  return Span{dpi / 10, dpi / 2}.Contains(last - first + 1);
}

}  // namespace

HoleProfile AnalyseHoleProfiles(const HoleSearch& search, const Rect& box) {
  const ImageView mask = search.mask;
  HoleProfile result{box};
  Rect& hole = result.box;

  Profile rows{box.rows()};
  for (int y = box.top; y <= box.bottom; ++y) {
    rows.counts.push_back(CountBlackPixelsInByteBox(mask, {box.left / 8, y, box.right / 8, y}));
  }
  Vector<int> light_rows;
  if (!NarrowToHump(search.settings, rows, mask.y_dpi(), hole.top, hole.bottom, light_rows)) return result;

  const Profile columns{box.columns(), CountBlackPixelsPerColumn(mask, hole)};
  result.looks_like_hole =
      NarrowToHump(search.settings, columns, mask.x_dpi(), hole.left, hole.right, result.excluded.columns) &&
      std::max(hole.width(), hole.height()) / std::min(hole.width(), hole.height()) < kRefusedElongation;
  return result;
}

}  // namespace yelm
