/*
 * Describes each block of a page by its mean colour, its leading colour labels and whether enough
 * of it differs from the page's dominant colour to make it a picture candidate. MeasureBlock fills
 * a table of label counts, which ChooseBlockColors then uses up, so it is reset for each block.
 * Once all blocks are done, the rows and columns of blocks vote on which labels may be a
 * background.
 */
#include "binarize/pictures/block_statistics.h"

#include <numeric>

#include "core/arithmetic.h"
#include "imaging/channel_dispatch.h"

namespace yelm {
namespace {

constexpr int kLeastBackgroundVotes = 4;

// Sets the mean and the candidate flag, and counts the labels.
template <int kChannels>
BlockColors MeasureBlock(const ColorObjectSettings& settings, ImageView image, ImageView text_mask, const Rect& area,
                         const PageColors& colors, std::span<int> counts) {
  std::array<int64_t, 3> sums{};
  int pixels = 0;
  int not_paper = 0;
  ForEachCell(area, [&](int x, int y) {
    if (!text_mask.empty() && IsBlack(text_mask.row(y), x)) return;
    const uint8_t* pixel = image.row(y) + x * kChannels;
    for (const int channel : {kBlue, kGreen, kRed}) sums[channel] += pixel[kChannels == 1 ? 0 : channel];
    ++pixels;
    const int label = colors.labels[CubeCellOf(pixel, kChannels)];
    // Labels past the end of the table are not counted as block colours, but can still make a
    // pixel count as not paper.
    if (label < Count(counts)) ++counts[label];
    if (label != kUnlabelledCell && label != colors.dominant) ++not_paper;
  });
  // A block wholly under text has no pixels left: it is no candidate, and keeps the page's
  // dominant colour as its mean. With a PictureNonBkgPerc of 30, a block of 200 pixels needs 61
  // that are not paper.
  BlockColors block{not_paper > MulDiv(pixels, settings.PictureNonBkgPerc, 100), colors.palette[colors.dominant].color};
  if (pixels > 0) std::ranges::transform(sums, block.mean.begin(), [&](int64_t sum) { return sum / pixels; });
  return block;
}

// Returns the most frequent label, which need not have become the first colour.
int ChooseBlockColors(const ColorObjectSettings& settings, std::span<int> counts, int background_end,
                      BlockColors& block) {
  const int total = std::accumulate(counts.begin(), counts.end(), 0);
  if (total == 0) return kNoColor;
  const auto take_most_frequent = [&] {
    const auto most = std::ranges::max_element(counts);
    // Zeroing the winner's count lets the next call find the runner-up.
    return std::pair(static_cast<int>(most - counts.begin()), std::exchange(*most, 0));
  };
  const auto [label, count] = take_most_frequent();
  // A leading colour that is neither a background nor frequent enough is noted as the second, and
  // the first is left as it was. With a FirstColorPerc of 50, 45 of 100 pixels do not suffice.
  if (count <= MulDiv(total, settings.FirstColorPerc, 100) && label >= background_end) {
    block.second = label;
    return label;
  }
  block.first = label;
  const auto [next_label, next_count] = take_most_frequent();
  // The test for zero matters in small blocks: 10 percent of 3 pixels comes to 0, which an absent
  // colour would reach.
  if (next_count > 0 && next_count >= MulDiv(total, settings.SecondColorPerc, 100)) block.second = next_label;
  return label;
}

void FindPossibleBackgroundColors(const ColorObjectSettings& settings, const PageColors& colors,
                                  BlockStatistics& statistics) {
  Vector<int> votes(colors.label_count());
  const auto vote = [&](const Rect& line, int length) {
    const Vector<int> counts = CountFirstColors(statistics, line);
    for (int label = 0; label < Count(votes); ++label)
      votes[label] += counts[label] >= MulDiv(length, settings.PossBkgPerc, 100) ? 1 : 0;
  };
  const auto [columns, rows] = statistics.blocks.size();
  for (int y = 0; y < rows; ++y) vote({0, y, columns - 1, y}, columns);
  for (int x = 0; x < columns; ++x) vote({x, 0, x, rows - 1}, rows);

  int room = settings.MaxPossBkgColors;
  const auto admit = [&](auto is_wanted) {
    for (int label = 0; label < Count(votes) && room > 0; ++label) {
      if (statistics.may_be_background[label] || !is_wanted(label)) continue;
      statistics.may_be_background[label] = true;
      --room;
    }
  };
  // Labels with enough votes come first, so the page's own background colours get only the room
  // that these leave.
  admit([&](int label) { return votes[label] >= kLeastBackgroundVotes; });
  admit([&](int label) { return colors.IsBackground(label); });
}

}  // namespace

BlockStatistics ComputeBlockStatistics(const ColorObjectSettings& settings, ImageView image, ImageView text_mask,
                                       int block_size, const PageColors& colors) {
  BlockStatistics statistics{
      block_size,
      Grid<BlockColors>({DivideRoundingUp(image.width(), block_size), DivideRoundingUp(image.height(), block_size)}),
      Vector<bool>(colors.label_count()), Vector<bool>(colors.label_count())};
  Vector<int> counts;
  ForEachCell(statistics.blocks.bounds(), [&](int x, int y) {
    // An image 1000 pixels wide has 63 columns of blocks of 16, the last of them only 8 pixels
    // wide.
    const Rect area = PixelsOfBlocks({x, y, x, y}, block_size).ClippedTo(image.bounds());
    BlockColors& block = statistics.blocks(x, y);
    counts.assign(colors.even_end, 0);
    WithChannels(image, [&](auto channels) {
      block = MeasureBlock<channels>(settings, image, text_mask, area, colors, counts);
    });
    const int most_frequent = ChooseBlockColors(settings, counts, colors.background_end(), block);
    if (most_frequent != kNoColor) statistics.dominates_a_block[most_frequent] = true;
  });
  FindPossibleBackgroundColors(settings, colors, statistics);
  return statistics;
}

}  // namespace yelm
