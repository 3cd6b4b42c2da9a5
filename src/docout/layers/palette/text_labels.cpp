/*
 * Gives each text pixel the number of a palette ink. Most of the work is a lookup of the pixel's
 * cell in the colour cube; pixels whose cell has no ink are settled by their neighbours, and the
 * remainder by the whole palette. Labels then grow over the rims of adjoining inks, and the
 * entries are counted anew from the result.
 */
#include "docout/layers/palette/text_labels.h"

#include <numeric>

#include "docout/layers/layer_masks.h"
#include "imaging/color/conversions.h"
#include "imaging/color/dominant_colors.h"

namespace yelm {
namespace {

using Entries = std::span<const PaletteEntry>;

Bytes AllLabels(Entries entries) {
  Bytes labels(entries.size());
  std::iota(labels.begin(), labels.end(), 0);
  return labels;
}

uint8_t NearestLabel(const uint8_t* pixel, Entries entries, ByteSpan candidates) {
  // The minimum of an empty range is undefined, so there must be a candidate. Of equally near ones
  // the first wins.
  return std::ranges::min(candidates, {}, [&](uint8_t label) {
    return ComputeLuminanceScaledDistance(ColorAt(pixel), entries[label].luv);
  });
}

// Pixels with enough labelled neighbours take the label of the one most like them, and leave the list.
void ResolveUnlabelledPixels(ImageView color, Entries entries, int least_neighbours, MutableImageView labels,
                             Vector<PixelPoint>& unlabelled) {
  Bytes candidates;
  // A pixel that gains a label may give its neighbours enough of them, so passes repeat until one
  // settles nothing.
  for (size_t before = 0; unlabelled.size() != before;) {
    before = unlabelled.size();
    for (size_t i = 0; i < unlabelled.size();) {
      const auto [x, y] = unlabelled[i];
      candidates.clear();
      for (const PixelPoint step : kEightNeighbours) {
        // The list holds interior pixels only, so all eight neighbours exist.
        const uint8_t label = labels.row(y + step.y)[x + step.x];
        if (label < kMaxPaletteColors) candidates.push_back(label);
      }
      if (Count(candidates) < least_neighbours) {
        ++i;
        continue;
      }
      labels.row(y)[x] = NearestLabel(color.pixel(x, y), entries, candidates);
      // The last point fills the gap and has yet to be looked at, so `i` stays.
      unlabelled[i] = unlabelled.back();
      unlabelled.pop_back();
    }
  }
}

// The rim of a stroke is paler than its ink, so darker inks take a pixel from their neighbours first.
void GrowLabelsByGrey(Entries entries, ImageView text_mask, MutableImageView labels) {
  const auto grey = [&](uint8_t label) { return kLuminanceWeights.GrayOf(entries[label].color.data()); };
  Bytes order = AllLabels(entries);
  StableSort(order, [&](uint8_t a, uint8_t b) { return grey(a) < grey(b); });
  for (const uint8_t label : order) {
    // Collected first and written after the scan. Written at once, new pixels would spread the
    // label further within the same scan.
    Vector<uint8_t*> taken;
    ForEachPixelOfShade(text_mask, InteriorOf(text_mask), Shade::kDark, [&](int x, int y) {
      if (labels.row(y)[x] != label) return;
      for (const PixelPoint step : kEightNeighbours) {
        uint8_t* other = labels.pixel(x + step.x, y + step.y);
        // Paper and unlabelled pixels lie beyond the entries, so strokes do not get thicker.
        if (*other != label && *other < Count(entries)) taken.push_back(other);
      }
    });
    for (uint8_t* other : taken) *other = label;
  }
}

// Entries are dropped from the end only. Removing one in the middle would shift the numbers that
// the labels refer to, so an unused one there stays with a count of 0.
void RecountEntries(ImageView text_mask, ImageView labels, Vector<PaletteEntry>& entries) {
  for (PaletteEntry& entry : entries) entry.pixelCount = 0;
  ForEachPixelOfShade(text_mask, text_mask.bounds(), Shade::kDark, [&](int x, int y) {
    if (const int label = labels.row(y)[x]; label < Count(entries)) ++entries[label].pixelCount;
  });
  while (!entries.empty() && entries.back().pixelCount == 0) entries.pop_back();
}

}  // namespace

Image LabelTextPixels(ImageView color, ImageView text_mask, TextPalette& palette) {
  Image labels(text_mask.size(), PixelFormat::kGray, text_mask.resolution(), kWhite);
  Vector<PixelPoint> unlabelled;
  ForEachPixelOfShade(text_mask, text_mask.bounds(), Shade::kDark, [&](int x, int y) {
    const int label = palette.cell_labels[CubeCellOf(color.pixel(x, y), color.channels())];
    labels.row(y)[x] = static_cast<uint8_t>(label);
    // Text pixels on the border of the image are not listed and keep the label for no ink.
    if (label == kMaxPaletteColors && InteriorOf(labels).Contains(x, y)) unlabelled.push_back({x, y});
  });
  // Pixels with at least four labelled neighbours go first, as theirs is the better evidence;
  // after that a single one is enough.
  for (const int least_neighbours : {4, 1}) {
    ResolveUnlabelledPixels(color, palette.entries, least_neighbours, labels, unlabelled);
  }
  const Bytes all = AllLabels(palette.entries);
  for (const auto [x, y] : unlabelled) labels.row(y)[x] = NearestLabel(color.pixel(x, y), palette.entries, all);
  // Growing changes labels, so the recount has to follow it.
  GrowLabelsByGrey(palette.entries, text_mask, labels);
  RecountEntries(text_mask, labels, palette.entries);
  return labels;
}

}  // namespace yelm
