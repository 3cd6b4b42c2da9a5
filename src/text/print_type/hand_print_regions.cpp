/*
 * Gathers the marks judged as hand print into boxes of writing. Marks are first chained along
 * their left and right links, then boxes are merged by nesting, overlap, nearness and smallness,
 * and those too thin, too dense or too crowded are dropped. Regions hold pointers into the
 * caller's marks, so that vector must not be resized while they live. The states of the marks are
 * changed on the way, and the caller labels pixels by them afterwards.
 */
#include "text/print_type/hand_print_regions.h"

#include <numeric>

namespace yelm {
namespace {

using Regions = Vector<HandPrintRegion>;

constexpr int kNoGroup = -1;
constexpr int kMergingOverlap = 20;  // percent of the smaller box
constexpr int kSameRowOverlap = 60;  // percent

// Notes which regions are to join which, and then joins them all at once.
class Merger {
 public:
  explicit Merger(Regions& regions) : regions_(regions), parent_(regions.size()) {
    std::iota(parent_.begin(), parent_.end(), 0);
  }

  // Climbs to the host's root, but stops on meeting the region itself: the host then already hangs
  // below it, and a link would close a loop that Apply could never leave. A region has one parent,
  // so a later Join replaces an earlier one; MergeSmallRegions relies on that.
  void Join(int region, int host) {
    while (host != region && parent_[host] != host) host = parent_[host];
    if (host != region) parent_[region] = host;
  }

  // Whether any joined.
  bool Apply() {
    for (int i = 0; i < Count(regions_); ++i) {
      int root = i;
      while (parent_[root] != root) root = parent_[root];
      if (root == i) continue;
      regions_[root].box = regions_[root].box.UnitedWith(regions_[i].box);
      std::ranges::copy(std::exchange(regions_[i].marks, {}), std::back_inserter(regions_[root].marks));
    }
    return std::erase_if(regions_, [](const HandPrintRegion& region) { return region.marks.empty(); }) > 0;
  }

 private:
  Regions& regions_;
  Vector<int> parent_;
};

// A mark and the hand print that follows it on either side.
Vector<int> RowThrough(const PrintTypeComponents& marks, int index) {
  Vector<int> row{index};
  for (const Side side : {Side::kLeft, Side::kRight}) {
    for (const auto* next = marks[index].first[side].mark; next != nullptr && next->state == PrintTypeState::kHand;
         next = next->first[side].mark) {
      const auto next_index = static_cast<int>(next - marks.data());
      // Links need not be mutual, so a walk can come back to a mark it has passed; without this
      // test it might never end.
      if (std::ranges::find(row, next_index) != row.end()) break;
      row.push_back(next_index);
    }
  }
  return row;
}

Regions GroupAlongRows(PrintTypeComponents& marks) {
  Regions regions;
  Vector<int> group(marks.size(), kNoGroup);
  for (int i = 0; i < Count(marks); ++i) {
    if (marks[i].state != PrintTypeState::kHand) continue;
    const Vector<int> row = RowThrough(marks, i);
    // kNoGroup is below every group number, so one ungrouped member is enough to open a new
    // region. With three regions present, a row whose groups are 0, none and 2 opens region 3,
    // which takes over all marks of 0 and 2 and leaves those two empty for the erasure below.
    int target = group[std::ranges::min(row, {}, [&](int member) { return group[member]; })];
    if (target == kNoGroup) {
      target = Count(regions);
      regions.push_back({marks[i].box});
    }
    for (const int member : row) {
      if (group[member] == target) continue;
      for (PrintTypeComponent* mark : group[member] == kNoGroup ? Vector<PrintTypeComponent*>{&marks[member]}
                                                                : std::exchange(regions[group[member]].marks, {})) {
        group[mark - marks.data()] = target;
        regions[target].marks.push_back(mark);
        regions[target].box = regions[target].box.UnitedWith(mark->box);
      }
    }
  }
  std::erase_if(regions, [](const HandPrintRegion& region) { return region.marks.empty(); });
  return regions;
}

// The rows or columns that lie strictly between two spans: none where they touch.
int PixelsBetween(Span a, Span b) { return std::max(0, -a.ClippedTo(b).length()); }
int64_t InnerArea(const Rect& box) { return int64_t{box.width() - 1} * (box.height() - 1); }

// Of each pair that belongs together, the smaller joins the larger.
bool MergePairs(Regions& regions, auto belong_together) {
  Merger merger(regions);
  for (int i = 0; i < Count(regions); ++i) {
    for (int j = i + 1; j < Count(regions); ++j) {
      if (!belong_together(regions[i].box, regions[j].box)) continue;
      // The boxes compared are those from before any join, since they are united only in Apply; a
      // grown box meets new partners in the next pass.
      InnerArea(regions[j].box) < InnerArea(regions[i].box) ? merger.Join(j, i) : merger.Join(i, j);
    }
  }
  return merger.Apply();
}

bool MergeNeighbours(Regions& regions, int dpi) {
  const bool nested = MergePairs(regions, [](const Rect& a, const Rect& b) { return a.Contains(b) || b.Contains(a); });
  const bool overlapping = MergePairs(regions, [](const Rect& a, const Rect& b) {
    const Rect shared = a.ClippedTo(b);
    return shared.width() > 1 && shared.height() > 1 &&
           shared.area() * 100 / std::min(a.area(), b.area()) >= kMergingOverlap;
  });
  const bool near = MergePairs(regions, [&](const Rect& a, const Rect& b) {
    return ComputeRangeOverlap(a.rows(), b.rows()) >= kSameRowOverlap &&
           PixelsBetween(a.columns(), b.columns()) < dpi / 2;
  });
  return nested || overlapping || near;
}

int ShorterSide(const HandPrintRegion& region) { return std::min(region.box.width(), region.box.height()); }

// Dots and accents go to the nearest word.
bool MergeSmallRegions(Regions& regions, int dpi) {
  // At 200 dpi a region whose shorter side is below 25 pixels looks for a host above 25 that is
  // less than 50 pixels away, column and row gaps added. A nearer host replaces the one before; of
  // equally near ones the first stays.
  Merger merger(regions);
  for (int small = 0; small < Count(regions); ++small) {
    if (ShorterSide(regions[small]) >= dpi / 8) continue;
    const Rect& box = regions[small].box;
    int least_distance = dpi / 4;
    for (int host = 0; host < Count(regions); ++host) {
      const int distance = PixelsBetween(box.columns(), regions[host].box.columns()) +
                           PixelsBetween(box.rows(), regions[host].box.rows());
      if (ShorterSide(regions[host]) <= dpi / 8 || distance >= least_distance) continue;
      least_distance = distance;
      merger.Join(small, host);
    }
  }
  return merger.Apply();
}

void Dismiss(Regions& regions, auto is_no_writing) {
  std::erase_if(regions, [&](const HandPrintRegion& region) {
    if (!is_no_writing(region)) return false;
    // The marks turn too, so that their pixels are not labelled as hand print later.
    for (PrintTypeComponent* mark : region.marks) mark->state = PrintTypeState::kMachine;
    return true;
  });
}

void AdoptUndecidedMarks(Regions& regions, PrintTypeComponents& marks) {
  for (PrintTypeComponent& mark : marks) {
    // By the order of the states this passes over unsure, hand and machine marks, while bars,
    // lines and oversized marks are taken in.
    if (mark.state >= PrintTypeState::kUnsure) continue;
    const auto host =
        std::ranges::find_if(regions, [&](const HandPrintRegion& region) { return region.box.Contains(mark.box); });
    if (host == regions.end()) continue;
    mark.state = PrintTypeState::kHand;
    host->marks.push_back(&mark);
  }
}

}  // namespace

Regions BuildHandPrintRegions(const MpHpSettings& settings, PrintTypeComponents& marks, int dpi) {
  Regions regions = GroupAlongRows(marks);
  MergeNeighbours(regions, dpi);
  // Ends because a round that returns true has removed a region. Thin regions are dismissed only
  // afterwards, so that dots and accents can join a word first.
  while (MergeSmallRegions(regions, dpi)) {
  }
  Dismiss(regions, [&](const HandPrintRegion& region) { return ShorterSide(region) < dpi / 10; });
  while (MergeNeighbours(regions, dpi)) {
  }
  // Comes before the last dismissal so that adopted marks count towards its limits. At a density
  // limit of 32, a box of 10000 pixels with 3300 black ones gives 330000 > 320000 and is
  // dismissed.
  AdoptUndecidedMarks(regions, marks);
  Dismiss(regions, [&](const HandPrintRegion& region) {
    int64_t ink = 0;
    for (const PrintTypeComponent* mark : region.marks) ink += mark->component->pixelCount;
    return ink * 100 > settings.max_region_density * region.box.area() ||
           Count(region.marks) > settings.max_region_marks;
  });
  return regions;
}

}  // namespace yelm
