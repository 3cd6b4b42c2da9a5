/*
 * Flattens the paper colours of a grey or colour page. BleachBackground finds the dominant
 * colours, labels the pixels with their clusters and keeps the clusters in a palette whose index
 * is the label. The steps after that change palette entries alone: backgrounds that mingle are
 * averaged, slightly shifted colours and form shading take the paper's colour, and the main
 * background may be snapped to a given one. Pixels are rewritten last, in one pass, by the labels
 * taken at the start, so the order of the palette steps decides the result.
 */
#include "binarize/color/bleach.h"

#include <cstdlib>
#include <numeric>

#include "core/arithmetic.h"
#include "imaging/channel_dispatch.h"
#include "imaging/color/conversions.h"
#include "imaging/color/dominant_colors.h"
#include "pagegeom/outline/outline_operations.h"

namespace yelm {
namespace {

constexpr int kColorCount = 10;
constexpr int kDarkLimit = 60;
// Luminances times ten.
constexpr int kLeastPaperLuminance = 640;
constexpr int kLeastShadingLuminance = 1280;
// In plain levels between the least and the greatest channel, not times ten.
constexpr int kLeastShadingSpread = 20;

struct PageColor {
  Bgr color{};
  int count = 0;
  bool is_background = false;

  int luminance() const { return kLuminanceWeights.SumOf(color.data()); }
};

using Palette = std::array<PageColor, kColorCount>;

// How many pixels each background has, and how many of those have another colour to their right or below.
struct Contacts {
  std::array<int64_t, kColorCount> pixels{};
  std::array<std::array<int64_t, kColorCount>, kColorCount> touching{};

  // The share is cut to a whole percent and must exceed the threshold: at 50, 509 of 1000 pixels
  // give 50 and fail, while 510 give 51 and pass. The caller must rule out a colour without
  // pixels, which would divide by zero.
  bool Mingles(int color, int other, int threshold) const {
    return touching[color][other] * 100 / pixels[color] > threshold;
  }
};

Contacts CountContacts(ImageView classes, std::span<const Span> rows, const Palette& palette) {
  Contacts contacts;
  for (int y = 0; y < classes.height() - 1; ++y) {
    const uint8_t* row = classes.row(y);
    const uint8_t* below = classes.row(y + 1);
    // The last column of a span is inclusive here, so stopping short of both ends keeps x - 1 and
    // x + 1 within the span.
    for (int x = rows[y].first + 1; x < rows[y].last; ++x) {
      if (row[x] >= kColorCount || !palette[row[x]].is_background) continue;
      ++contacts.pixels[row[x]];
      // The mask starts with the pixel's own colour, so another colour counts once per pixel
      // however many neighbours have it, and touching cannot exceed pixels.
      unsigned seen = 1U << row[x];
      for (const uint8_t other : {row[x + 1], below[x - 1], below[x], below[x + 1]}) {
        if (other >= kColorCount || (seen >> other & 1) != 0) continue;
        seen |= 1U << other;
        ++contacts.touching[row[x]][other];
      }
    }
  }
  return contacts;
}

// The grain of one paper can fall into several clusters.
void MergeCoOccurringColors(const Contacts& contacts, int threshold, Palette& palette) {
  std::array<int, kColorCount> group{};
  std::iota(group.begin(), group.end(), 0);
  for (int a = 0; a < kColorCount; ++a) {
    for (int b = a + 1; b < kColorCount; ++b) {
      // Clusters that are not backgrounds have no counted pixels, so this skips them and also
      // guards the division in Mingles.
      if (contacts.pixels[a] == 0 || contacts.pixels[b] == 0) continue;
      // Renaming the whole group of b joins chains: if 0 mingles with 1 and 1 with 2, all three
      // end in one group. The two values are copied because replace would otherwise compare with
      // an element it is changing.
      if (contacts.Mingles(a, b, threshold) || contacts.Mingles(b, a, threshold))
        std::ranges::replace(group, int{group[b]}, int{group[a]});
    }
  }
  const Palette before = palette;
  for (int color = 0; color < kColorCount; ++color) {
    if (contacts.pixels[color] == 0) continue;
    for (const int channel : {kBlue, kGreen, kRed}) {
      int64_t sum = 0;
      int64_t pixels = 0;
      // The mean is weighted by pixels and taken from the unmerged colours: 300 pixels at level
      // 200 and 100 at 240 give 84000 / 400 = 210 for both members.
      for (int member = 0; member < kColorCount; ++member) {
        if (group[member] != group[color]) continue;
        sum += contacts.pixels[member] * before[member].color[channel];
        pixels += contacts.pixels[member];
      }
      palette[color].color[channel] = static_cast<uint8_t>(sum / pixels);
    }
  }
}

// The more evenly all channels are shifted, the further they may be.
bool IsShiftedFrom(Bgr color, Bgr paper, const BleachSettings& settings) {
  const auto [least, most] =
      std::minmax({color[kBlue] - paper[kBlue], color[kGreen] - paper[kGreen], color[kRed] - paper[kRed]});
  // All channels must move the same way. With the default settings a spread below 25 allows less
  // than 50 levels up or 30 down, and a spread below 25 / 4 = 6 allows twice that: shifts of 80,
  // 82 and 84 pass by the second rule alone.
  const auto is_within = [&, least = least, most = most](int reach, int spread) {
    return most - least < spread && ((least >= 0 && most < reach * settings.max_brightness_difference) ||
                                     (most <= 0 && least > -reach * settings.max_darkness_difference));
  };
  return is_within(1, settings.max_channel_difference) || is_within(2, settings.max_channel_difference / 4);
}

void AbsorbShiftedColors(const BleachSettings& settings, Palette& palette) {
  const Palette before = palette;
  for (int index = 0; index < kColorCount; ++index) {
    const PageColor paper = palette[index];
    // The flag comes from the copy, so a colour absorbed in this loop does not attract others in
    // turn. The paper's colour is the current one, which an earlier round may have changed.
    if (!before[index].is_background || std::ranges::min(paper.color) == 0 || paper.luminance() <= kLeastPaperLuminance)
      continue;
    for (PageColor& other : palette) {
      if (other.count < paper.count / 2 && IsShiftedFrom(other.color, paper.color, settings))
        other = {paper.color, other.count, true};
    }
  }
}

// The lightest tint of some size is taken for the shading of a form.
void PromoteShadingColor(const PageColor& main, int total, Palette& palette) {
  PageColor* shading = nullptr;
  for (PageColor& color : palette) {
    const auto [least, most] = std::ranges::minmax(color.color);
    // The main entry is told apart by its address, because other entries may by now hold the same
    // colour.
    if (&color == &main || color.count <= total / 100 || most - least <= kLeastShadingSpread) continue;
    if (color.luminance() > (shading != nullptr ? shading->luminance() : kLeastShadingLuminance)) shading = &color;
  }
  if (shading != nullptr) *shading = {main.color, shading->count, true};
}

// The colour is passed by value, as the loop overwrites the entry it came from. Entries that
// merging, absorbing or promotion gave the main colour are snapped with it, which is why this step
// comes last.
void SnapBackgroundColor(Bgr main, const BleachSettings& settings, Palette& palette) {
  if (!settings.snap_color || (settings.snap_only_neutral && !IsNeutralColor(main, settings.neutral))) return;
  for (PageColor& color : palette) {
    if (color.color == main) color.color = *settings.snap_color;
  }
}

void ReplaceBackgroundPixels(ImageView classes, const Palette& palette, MutableImageView image) {
  WithChannels(image, [&](auto channels) {
    for (int y = 0; y < image.height(); ++y) {
      const uint8_t* labels = classes.row(y);
      uint8_t* row = image.row(y);
      for (int x = 0; x < image.width(); ++x) {
        if (labels[x] >= kColorCount || !palette[labels[x]].is_background) continue;
        // A grey pixel takes one byte; where there is a fourth channel it is left as it was.
        std::copy_n(palette[labels[x]].color.begin(), std::min<int>(channels, 3), row + x * channels);
      }
    }
  });
}

}  // namespace

Status BleachBackground(const BleachSettings& settings, const Tetragon& outline, MutableImageView image) {
  if (image.is_bitonal()) return kOk;
  if (image.x_dpi() <= 0 || image.y_dpi() <= 0) return kBadResolution;
  Vector<Span> rows = GetPaddedTetragonRowSpans(&outline, image.size());
  // From here on a span's last column is its final one, no longer one past it.
  for (Span& row : rows) row = row.empty() ? Span() : Span{row.first, row.last - 1};
  YELM_ASSIGN(const DominantColors found,
              FindDominantColors(image, {}, rows,
                                 {settings.cluster_distance, settings.min_background_share, kColorCount, kDarkLimit}));

  Palette palette;
  std::ranges::transform(found.clusters, palette.begin(), [](const ColorClusterRecord& cluster) {
    return PageColor{cluster.color(), cluster.count, cluster.keep};
  });
  const Image classes = MapImageToColorClasses(image, found.labels);
  if (found.kept_count >= 2)
    MergeCoOccurringColors(CountContacts(classes, rows, palette), settings.co_occurrence_threshold, palette);
  AbsorbShiftedColors(settings, palette);
  if (settings.shading_removal) PromoteShadingColor(palette[found.main_cluster], found.total, palette);
  SnapBackgroundColor(palette[found.main_cluster].color, settings, palette);
  ReplaceBackgroundPixels(classes, palette, image);
  return kOk;
}

Image MapImageToColorClasses(ImageView image, std::span<const int> labels) {
  Image classes = Image::Uninitialised(image.size(), PixelFormat::kGray, image.resolution());
  WithChannels(image, [&](auto channels) {
    for (int y = 0; y < image.height(); ++y) {
      const uint8_t* row = image.row(y);
      // The exchange hands over the current pixel and moves the pointer to the next, so the
      // generator has to run once per pixel, from left to right.
      std::ranges::generate_n(classes.row(y), image.width(), [&] {
        return static_cast<uint8_t>(labels[CubeCellOf(std::exchange(row, row + channels), channels)]);
      });
    }
  });
  return classes;
}

}  // namespace yelm
