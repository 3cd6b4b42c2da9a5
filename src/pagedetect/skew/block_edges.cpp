/*
 * Walks down a page in rows of 4 by 4 pixel blocks and records where a block is brighter than the
 * one above it or to its left. CollectBlockEdges picks the pixel rows and their column spans, and
 * EdgeCollector reduces each row to values per block and compares them. The collector remembers
 * just the current row and the one above, so rows have to arrive from top to bottom, four pixels
 * apart, with skipped ones reported too.
 */
#include "pagedetect/skew/block_edges.h"

#include <algorithm>
#include <bit>

#include "core/arithmetic.h"
#include "imaging/geometry/tetragon.h"

namespace yelm {
namespace {

constexpr int kBlockSide = 4;
constexpr int kBlocksPerByte = 2;
constexpr int kFewestBlackPixelsOfInk = 5;

// One row of blocks. A value is the sum of a channel's levels; in a bitonal image, 0 for ink and 1 for paper.
struct BlockRow {
  Span blocks;
  Vector<int> values;  // for each block of the grid's width and each channel
};

void SumLevelBlocks(ImageView image, int y, BlockRow& row) {
  const int pitch = image.channels();
  const int channels = image.bits() / 8;
  for (int block = row.blocks.first; block <= row.blocks.last; ++block) {
    for (int channel = 0; channel < channels; ++channel) {
      int sum = 0;
      for (int line = 0; line < kBlockSide; ++line) {
        const uint8_t* levels = image.pixel(block * kBlockSide, y + line) + channel;
        for (ptrdiff_t x = 0; x < kBlockSide; ++x) sum += levels[x * pitch];
      }
      row.values[block * channels + channel] = sum;
    }
  }
}

void ClassifyBitonalBlocks(ImageView image, int y, BlockRow& row) {
  for (int block = row.blocks.first; block <= row.blocks.last; ++block) {
    // A byte holds two blocks, the even one in its high four bits.
    const int shift = block % kBlocksPerByte == 0 ? kBlockSide : 0;
    unsigned white = 0;
    for (int line = 0; line < kBlockSide; ++line) {
      white = white << kBlockSide | (image.row(y + line)[block / kBlocksPerByte] >> shift & 0xF);
    }
    // Set bits are white, so 11 white pixels of 16 leave 5 black and make ink, while 12 leave 4
    // and make paper.
    row.values[block] = Square(kBlockSide) - std::popcount(white) >= kFewestBlackPixelsOfInk ? 0 : 1;
  }
}

// The outermost edges of a row may be those of a border and not of the content.
void AppendInnerEdges(const Vector<PixelPoint>& of_row, Vector<PixelPoint>& edges) {
  if (Count(of_row) > 2) edges.insert(edges.end(), of_row.begin() + 1, of_row.end() - 1);
}

class EdgeCollector {
 public:
  EdgeCollector(ImageView image, int threshold)
      : image_(image),
        channels_(std::max(image.bits() / 8, 1)),
        least_rise_(image.is_bitonal() ? 0 : Square(kBlockSide) * threshold) {
    edges_.grid = {image.width() / kBlockSide, image.height() / kBlockSide};
    row_.values.resize(static_cast<size_t>(edges_.grid.width) * channels_);
    above_ = row_;
  }

  // Rows come in order; one that is passed over comes without columns.
  void CollectBlockEdgesInRow(int y, Span columns) {
    std::swap(row_, above_);
    // Emptied before the early return, so that the row after a skipped one finds nothing above to
    // compare with.
    row_.blocks = {};
    if (columns.empty()) return;
    // Rounded out to whole groups of eight pixels: columns 13 to 50 give blocks 2 to 13.
    row_.blocks = {columns.first / 8 * kBlocksPerByte,
                   std::min(columns.last / 8 * kBlocksPerByte + 1, edges_.grid.width - 1)};
    (image_.is_bitonal() ? ClassifyBitonalBlocks : SumLevelBlocks)(image_, y, row_);

    horizontal_.clear();
    vertical_.clear();
    for (int block = row_.blocks.first; block <= row_.blocks.last; ++block) {
      // Outside its span the upper row still holds values of earlier rows, hence the test before
      // the comparison.
      if (above_.blocks.Contains(block) && Rises(above_, block, block)) horizontal_.push_back({block, y / kBlockSide});
      if (block > row_.blocks.first && Rises(row_, block - 1, block)) vertical_.push_back({y / kBlockSide, block});
    }
    AppendInnerEdges(horizontal_, edges_.horizontal);
    AppendInnerEdges(vertical_, edges_.vertical);
  }

  BlockEdges Finish() && { return std::move(edges_); }

 private:
  bool Rises(const BlockRow& from_row, int from_block, int block) const {
    for (int channel = 0; channel < channels_; ++channel) {
      if (row_.values[block * channels_ + channel] - from_row.values[from_block * channels_ + channel] > least_rise_)
        return true;
    }
    return false;
  }

  ImageView image_;
  int channels_;
  int least_rise_;
  BlockRow row_;
  BlockRow above_;
  Vector<PixelPoint> horizontal_;  // of the current row
  Vector<PixelPoint> vertical_;
  BlockEdges edges_;
};

}  // namespace

BlockEdges CollectBlockEdges(ImageView image, const Tetragon& area, int inset, int threshold) {
  const int first_row = std::max(inset, TruncToInt(std::min(area.top_left.y, area.top_right.y)));
  // A block reads the lines y to y + 3, so the last possible start is the height less 4.
  const int end_row = std::min({image.height() - inset, image.height() - kBlockSide + 1,
                                TruncToInt(std::max(area.bottom_left.y, area.bottom_right.y))});
  // With levels, the limit makes the rounding to groups of eight end inside the image: at width
  // 100, column 92 gives blocks up to 23, whose last pixel is 95.
  const Span usable_columns = {0, image.width() - (image.is_bitonal() ? 1 : kBlocksPerByte * kBlockSide)};
  EdgeCollector collector(image, threshold);
  for (int y = first_row; y < end_row; y += kBlockSide) {
    const Span columns = GetTetragonRowSpan(area, y).ClippedTo(usable_columns);
    collector.CollectBlockEdgesInRow(y, columns.first < columns.last - 2 * int64_t{inset} ? columns : Span());
  }
  return std::move(collector).Finish();
}

}  // namespace yelm
