/*
 * Counts the colours under the black mask pixels in a histogram over a colour cube and makes a
 * palette from its peaks. The entries and cell_labels refer to each other, so whenever entries
 * move or go, the labels pass through a Remap too. Clusters are collected first, then look-alikes
 * are merged, and only then do labels spread to cells that had no samples. The label
 * kMaxPaletteColors means "no entry" at each stage.
 */
#include "docout/layers/palette/text_palette.h"

#include <numeric>

#include "core/arithmetic.h"
#include "docout/layers/color_peaks.h"
#include "docout/layers/layer_masks.h"
#include "imaging/bitonal/morphology.h"

namespace yelm {
namespace {

// An upper bound: growth ends sooner once a pass changes nothing.
constexpr int kGrowthPasses = 32;

using Remap = std::array<int, kMaxPaletteColors + 1>;

// Unlabelled cells read the extra last slot, so a remap must hold kMaxPaletteColors there to leave
// them unlabelled.
void Relabel(TextPalette& palette, const Remap& remap) {
  for (int& label : palette.cell_labels) label = remap[label];
}

PaletteEntry EntryOfCell(int cell, int pixel_count) {
  // A class is 8 levels wide and is shown by its middle: class 5 gives 44.
  const auto centre = [&](int channel) { return static_cast<uint8_t>(ClassesOf(cell)[channel] * 8 + 4); };
  const Bgr color{centre(kBlue), centre(kGreen), centre(kRed)};
  return {color, ConvertRgbToLuvSquared(color), pixel_count};
}

void KeepCommonEntries(TextPalette& palette) {
  Vector<int> order(palette.entries.size());
  std::iota(order.begin(), order.end(), 0);
  StableSort(order, [&](int a, int b) { return palette.entries[a].pixelCount > palette.entries[b].pixelCount; });
  Remap remap;
  // Entries that the loop below does not keep retain this value, so their cells become unlabelled.
  remap.fill(kMaxPaletteColors);
  Vector<PaletteEntry> kept;
  for (const int index : order) {
    // Counts fall along the order, so the first entry that is too small ends the search.
    if (palette.entries[index].pixelCount < kLeastClusterSamples) break;
    remap[index] = Count(kept);
    kept.push_back(palette.entries[index]);
  }
  palette.entries = std::move(kept);
  Relabel(palette, remap);
}

// Black inside the strokes, where no paper is mixed into the ink, and on the strokes too thin to have an inside.
Result<Image> SamplingMask(ImageView text_mask) {
  Image samples = CopyImageRecord(text_mask);
  ErodeBitonal3x3(samples);
  Image bold = CopyImageRecord(text_mask);
  YELM_TRY(ApplyMorphologyInRect(text_mask, bold, text_mask.bounds(), {}, false));
  DilateBitonal3x3(bold);
  ForEachPixelOfShade(text_mask, text_mask.bounds().Grown(0, -2), Shade::kDark, [&](int x, int y) {
    // A mask pixel that is missing from bold lies on a stroke too thin to survive there, so it
    // goes back into the samples.
    if (!IsBlack(bold.row(y), x)) SetBlack(samples.row(y), x);
  });
  return samples;
}

Vector<int> CountColorsUnder(ImageView color, ImageView mask, const Rect& area) {
  Vector<int> counts(kCubeCells);
  // A small image shrunk by its margin can leave no area; the counts are then all zero.
  if (area.empty()) return counts;
  ForEachPixelOfShade(mask, area, Shade::kDark,
                      [&](int x, int y) { ++counts[CubeCellOf(color.pixel(x, y), color.channels())]; });
  return counts;
}

Result<TextPalette> CollectTextColors(ImageView color, ImageView text_mask) {
  YELM_ASSIGN(const Image samples, SamplingMask(text_mask));
  const Vector<int> counts =
      CountColorsUnder(color, samples, color.bounds().Grown(-kUnsampledMargin, -kUnsampledMargin));
  TextPalette palette{Vector<PaletteEntry>(kMaxPaletteColors), LabelHistogramPeaks(counts, kMaxPaletteColors)};
  std::array<int, kMaxPaletteColors> highest{};
  for (int cell = 0; cell < kCubeCells; ++cell) {
    const int label = palette.cell_labels[cell];
    if (label == kMaxPaletteColors) continue;
    PaletteEntry& entry = palette.entries[label];
    entry.pixelCount += counts[cell];
    // The entry takes the colour of its fullest cell, not a mean. Cells with 5, 9 and 7 samples
    // give a count of 21 and the colour of the second. On a tie the earlier cell stays.
    if (counts[cell] <= highest[label]) continue;
    highest[label] = counts[cell];
    // This replaces the whole entry, so the sum so far is handed through.
    entry = EntryOfCell(cell, entry.pixelCount);
  }
  KeepCommonEntries(palette);
  return palette;
}

// Entries that are joined for as long as even their most different members look alike.
class PaletteGroups {
 public:
  explicit PaletteGroups(std::span<const PaletteEntry> entries) : members_(entries.size()) {
    std::iota(remap_.begin(), remap_.end(), 0);
    for (int i = 0; i < Count(entries); ++i) {
      members_[i] = {i};
      for (const PaletteEntry& other : entries) {
        // Each entry adds one full row, and the unit is a thousandth, as it is for the merge
        // limit.
        distances_.push_back(TruncToInt(1000 * ScaleDistanceByLuminance(entries[i].luv, other.luv)));
      }
    }
  }

  const Remap& remap() const { return remap_; }

  // Gives the closest pair below the limit, with the lower index first, or nothing. Only a
  // strictly smaller distance replaces a find, so the first of equals wins.
  std::optional<std::pair<int, int>> NearestPair(int distance_to_beat) const {
    std::optional<std::pair<int, int>> nearest;
    for (int a = 0; a < Count(members_); ++a) {
      for (int b = a + 1; b < Count(members_); ++b) {
        const int distance = GroupLinkageDistance(a, b);
        if (distance >= distance_to_beat) continue;
        distance_to_beat = distance;
        nearest = {a, b};
      }
    }
    return nearest;
  }

  void MergePaletteGroups(int a, int b) {
    for (const int member : members_[b]) {
      members_[a].push_back(member);
      // Each member that b had gathered is redirected: if 4 went into 2 and 2 now goes into 1,
      // both point straight to 1.
      remap_[member] = a;
    }
    // Emptied but not erased, because positions in members_ are entry indices.
    members_[b].clear();
  }

 private:
  int GroupLinkageDistance(int a, int b) const {
    // No limit is above INT_MAX, so an emptied group is not picked again.
    if (members_[a].empty() || members_[b].empty()) return INT_MAX;
    int largest = 0;
    for (const int first : members_[a]) {
      for (const int second : members_[b]) largest = std::max(largest, distances_[first * Count(members_) + second]);
    }
    return largest;
  }

  Vector<Vector<int>> members_;
  Vector<int> distances_;
  Remap remap_{};
};

void MergeSimilarEntries(const CompressionProfile& profile, TextPalette& palette) {
  PaletteGroups groups(palette.entries);
  for (int count = Count(palette.entries); count > profile.minPaletteColors; --count) {
    const auto pair = groups.NearestPair(profile.paletteMergeLimit);
    if (!pair) break;
    groups.MergePaletteGroups(pair->first, pair->second);
    // The survivor has the lower index, so it was at least as common. The zero marks the absorbed
    // entry for removal.
    palette.entries[pair->second].pixelCount = 0;
  }
  // Has to precede KeepCommonEntries, which would otherwise unlabel the cells of absorbed entries
  // instead of passing them to the survivor.
  Relabel(palette, groups.remap());
  KeepCommonEntries(palette);
}

int CommonestLabelAround(std::span<const int> labels, int cell) {
  std::array<uint8_t, kMaxPaletteColors + 1> votes{};
  int best = kMaxPaletteColors;
  ForEachCellAround(cell, 1, [&](int next) {
    const int label = labels[next];
    if (label == kMaxPaletteColors) return;
    ++votes[label];
    // A tie goes to the lower label, the commoner entry: neighbours 3, 1, 3, 1 give 1. The slot of
    // kMaxPaletteColors gets no votes, so the first labelled neighbour beats it.
    if (votes[label] > votes[best] || (votes[label] == votes[best] && label < best)) best = label;
  });
  return best;
}

// Gives the colours that were not sampled to the nearest entry, except on the surface of the cube.
void GrowLabelsThroughCube(Vector<int>& labels) {
  // An inner cell has all its direct neighbours inside the cube.
  const auto is_inner = [](int index) { return index > 0 && index < kCubeSide - 1; };
  Vector<int> before;
  for (int pass = 0; pass < kGrowthPasses && labels != before; ++pass) {
    before = labels;
    for (int cell = 0; cell < kCubeCells; ++cell) {
      if (before[cell] != kMaxPaletteColors || !std::ranges::all_of(ClassesOf(cell), is_inner)) continue;
      // Votes come from the copy, so labels advance one cell per pass whatever the scan order.
      labels[cell] = CommonestLabelAround(before, cell);
    }
  }
}

// Text too scarce to make a cluster must not vanish.
void AddCommonestColor(ImageView color, ImageView text_mask, TextPalette& palette) {
  const Vector<int> counts = CountColorsUnder(color, text_mask, color.bounds());
  const auto peak = std::ranges::max_element(counts);
  if (*peak == 0) return;
  palette.entries.push_back(EntryOfCell(static_cast<int>(peak - counts.begin()), *peak));
  // With a single entry, each cell can point to it, including those on the surface.
  std::ranges::fill(palette.cell_labels, 0);
}

}  // namespace

Result<TextPalette> BuildTextPalette(const CompressionProfile& profile, ImageView color, ImageView text_mask) {
  YELM_ASSIGN(TextPalette palette, CollectTextColors(color, text_mask));
  MergeSimilarEntries(profile, palette);
  GrowLabelsThroughCube(palette.cell_labels);
  if (palette.entries.empty()) AddCommonestColor(color, text_mask, palette);
  return palette;
}

}  // namespace yelm
