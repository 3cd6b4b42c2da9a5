/*
 * Looks for a square inch that holds too much foreground. A ContentCounter walks the rows of the
 * inner page and feeds two grids, one for foreground pixels and one for runs of them, and the walk
 * ends after the first row that takes either over its threshold. Bitonal rows are handled a byte
 * at a time, against a background found in the middle of the page; gray and colour rows go pixel
 * by pixel, against the paper colour.
 */
#include "cleanup/blank/content_count.h"

#include <bit>

#include "cleanup/blank/inner_page.h"
#include "imaging/bitonal/bit_fields.h"
#include "imaging/bitonal/black_counts.h"

namespace yelm {
namespace {

constexpr int kCentreWindowReach = 200;  // pixels
constexpr int kLevelsPerStep = 8;

// Half-inch cells, each of which sums up the square inch that ends in it.
class CountGrid {
 public:
  // Of the two extra columns, one holds the partial cell at the right edge and the other takes
  // what AddToCellBlock spills to the right; the extra rows serve the same way below.
  CountGrid(ImageView image, int threshold)
      : cell_size_(std::max(1, image.x_dpi() / 2)),
        across_(image.width() / cell_size_ + 2),
        threshold_(threshold),
        cells_(static_cast<size_t>(across_) * (image.height() / cell_size_ + 2)) {}

  bool exceeded() const { return exceeded_; }

  // Adds to the cell of the point and to its right, lower and diagonal neighbours, so that a cell
  // ends up with the sum of a 2 by 2 block. At 300 dpi a cell is 150 pixels, and the point (310,
  // 160) adds to columns 2 and 3 of rows 1 and 2. The column is capped because bitonal runs may
  // end past the right edge; y must lie inside the image.
  void AddToCellBlock(int x, int y, int amount) {
    const int first = y / cell_size_ * across_ + std::min(x / cell_size_, across_ - 2);
    for (const int cell : {first, first + 1, first + across_, first + across_ + 1}) {
      cells_[cell] += amount;
      exceeded_ = exceeded_ || cells_[cell] > threshold_;
    }
  }

 private:
  int cell_size_;
  int across_;
  int threshold_;
  Vector<int64_t> cells_;
  bool exceeded_ = false;
};

bool IsNearTetragonCorner(const Tetragon& outline, int x, int y, int distance) {
  return std::ranges::any_of(kCorners, [&](Corner corner) {
    const Point& point = outline.*corner;
    return Square(std::trunc(point.x) - x) + Square(std::trunc(point.y) - y) <= Square<double>(distance);
  });
}

// For each byte of foreground bits, the runs of at least `shortest` that touch neither of its ends.
std::array<uint8_t, 256> BuildInteriorRunTable(int shortest) {
  // A run at the left end is skipped by starting after it, and one at the right end meets no
  // background to close it; CountByte deals with both. For 01101001 and a shortest run of 2 the
  // entry is 1. The shortest run must be at least 1, or gaps would count.
  std::array<uint8_t, 256> table{};
  for (unsigned byte = 0; byte < table.size(); ++byte) {
    int length = 0;
    for (int x = std::countl_one(static_cast<uint8_t>(byte)); x < 8; ++x) {
      const bool foreground = (byte & PixelBit(x)) != 0;
      if (!foreground && length >= shortest) ++table[byte];
      length = foreground ? length + 1 : 0;
    }
  }
  return table;
}

// A run that is too short to count is carried across the gap to the next one.
class ContentCounter {
 public:
  // The pixel threshold is scaled twice, as an area, and the run threshold once. At 200 dpi the
  // defaults of 450 and 75 become 200 and 50.
  ContentCounter(const BlankPageSettings& settings, ImageView image, const Tetragon& page)
      : image_(image),
        inner_(image, page, settings.Step_In),
        ignore_corners_(settings.Ignore_Corners),
        shortest_run_(std::max(1, PixelsAt(image.x_dpi(), settings.Run))),
        interior_runs_(BuildInteriorRunTable(shortest_run_)),
        pixels_(image,
                MulDiv(MulDiv(settings.Min_Count_Black, image.x_dpi(), kSettingsDpi), image.x_dpi(), kSettingsDpi)),
        runs_(image, MulDiv(settings.Min_Count_Edge, image.x_dpi(), kSettingsDpi)) {}

  const InnerPage& inner() const { return inner_; }

  // Stops at the first row that decides.
  bool FindsContent(auto count_row) {
    const Span rows = inner_.rows();
    for (int y = rows.first; y <= rows.last; ++y) {
      const Span columns = inner_.ColumnsOf(y);
      // Rows hardly wider than the margin are skipped, as near the tip of a slanted page: with a
      // margin of 50, columns 100 to 150 are left out.
      if (columns.empty() || columns.first >= columns.last - inner_.margin()) continue;
      // A run never continues from one row into the next; what is still pending is dropped unless
      // the row counter has ended it.
      pending_ = 0;
      count_row(y, columns);
      if (pixels_.exceeded() || runs_.exceeded()) return true;
    }
    return false;
  }

  void CountBitonalRow(int y, Span columns, uint8_t background) {
    const uint8_t* row = image_.row(y);
    // The columns are widened to whole bytes, so 10 to 37 takes in pixels 8 to 39. A byte is
    // placed in the grids by the x of its middle.
    for (int byte = columns.first / 8; byte <= columns.last / 8; ++byte) {
      uint8_t foreground = row[byte] ^ background;
      // The padding bits behind the last pixel are cleared, as they could differ from the
      // background and pass for foreground.
      if (byte == image_.row_bytes() - 1) foreground &= BitsUpTo(image_.width() - 1);
      if (foreground == 0) {
        EndRun(8 * byte + 4, y);
      } else {
        CountByte(foreground, 8 * byte + 4, y);
      }
    }
    EndRun(8 * (columns.last / 8 + 1) + 4, y);
  }

  void CountPixel(bool foreground, int x, int y) {
    if (!foreground) return EndRun(x, y);
    // An ignored pixel neither adds to the pending run nor ends it.
    if (IsIgnored(x, y)) return;
    pixels_.AddToCellBlock(x, y, 1);
    ++pending_;
  }

 private:
  bool IsIgnored(int x, int y) const {
    return ignore_corners_ && IsNearTetragonCorner(inner_.outline(), x, y, image_.x_dpi());
  }

  void EndRun(int x, int y) {
    if (pending_ < shortest_run_) return;
    runs_.AddToCellBlock(x, y, 1);
    pending_ = 0;
  }

  // Leading foreground bits complete the pending run, the table supplies the runs inside, and
  // trailing bits become the new pending run. With a shortest run of 2 and 1 pixel pending,
  // 10110011 adds 5 pixels and 2 runs and leaves 2 pending.
  void CountByte(uint8_t foreground, int x, int y) {
    const bool counts = !IsIgnored(x, y);
    if (counts) pixels_.AddToCellBlock(x, y, std::popcount(foreground));
    if (foreground == 0xFF) {
      if (counts) pending_ += 8;
      return;
    }
    const bool ends_run = (counts || pending_ > 0) && pending_ + std::countl_one(foreground) >= shortest_run_;
    if (ends_run) runs_.AddToCellBlock(x, y, 1);
    if (!counts) return;
    runs_.AddToCellBlock(x, y, interior_runs_[foreground]);
    pending_ = std::countr_one(foreground);
  }

  ImageView image_;
  InnerPage inner_;
  bool ignore_corners_;
  // Must stay declared before interior_runs_, whose initializer reads it.
  int shortest_run_;
  std::array<uint8_t, 256> interior_runs_;
  CountGrid pixels_;
  CountGrid runs_;
  int pending_ = 0;  // the length of the run that has not been counted yet
};

struct ShadeCounts {
  int black = 0;
  int white = 0;
};

ShadeCounts CountCentreWindow(ImageView image, const InnerPage& inner) {
  const auto around_middle = [](Span span) {
    const int middle = static_cast<int>((int64_t{span.first} + span.last) / 2);
    return span.empty() ? Span{} : span.ClippedTo({middle - kCentreWindowReach, middle + kCentreWindowReach});
  };
  const Span rows = around_middle({inner.top(), inner.bottom()});
  const Span columns = around_middle(GetTetragonRowSpan(inner.outline(), (inner.top() + inner.bottom()) / 2));
  Rect window = Rect{columns.first, rows.first, columns.last, rows.last}.ClippedTo(image.bounds());
  if (window.empty()) return {};
  // Widened to whole bytes and clipped again: columns 1075 to 1475 become 1072 to 1479.
  window = Rect{window.left & ~7, window.top, window.right | 7, window.bottom}.ClippedTo(image.bounds());
  const int black = CountBlackPixelsInBox(image, window);
  return {black, window.width() * window.height() - black};
}

}  // namespace

bool CountContentBitonal(const BlankPageSettings& settings, ImageView image, const Tetragon& page) {
  ContentCounter counter(settings, image, page);
  const auto [black, white] = CountCentreWindow(image, counter.inner());
  // Plenty of both shades in the middle of the page settles the matter without a scan. A tie,
  // which an empty window also gives, goes on to the scan with black as the background.
  if (black != white && std::min(black, white) > settings.Min_Count_Black) return true;
  const uint8_t background = white > black ? kWhite : kBlack;
  return counter.FindsContent([&](int y, Span columns) { counter.CountBitonalRow(y, columns, background); });
}

bool CountContentColor(const BlankPageSettings& settings, ImageView image, const Tetragon& page, Bgr paper) {
  std::array<std::array<bool, 256>, 3> is_foreground{};
  for (const int channel : {kBlue, kGreen, kRed}) {
    for (int level = 0; level < 256; ++level) {
      // Both levels are cut to steps of 8 before they are compared. Paper of 250 is step 31, so
      // with the default of 7 a level up to 199, step 24, is foreground, and 200 is not.
      is_foreground[channel][level] =
          std::abs(level / kLevelsPerStep - paper[channel] / kLevelsPerStep) >= settings.Color_Edge;
    }
  }
  const bool color = image.is_color();
  const int channels = image.channels();
  ContentCounter counter(settings, image, page);
  return counter.FindsContent([&](int y, Span columns) {
    const uint8_t* pixel = image.pixel(columns.first, y);
    for (int x = columns.first; x <= columns.last; ++x, pixel += channels) {
      // A gray image has just one channel to test, so the green and red tables are consulted for
      // colour alone.
      const bool foreground = is_foreground[kBlue][pixel[kBlue]] ||
                              (color && (is_foreground[kGreen][pixel[kGreen]] || is_foreground[kRed][pixel[kRed]]));
      counter.CountPixel(foreground, x, y);
    }
  });
}

}  // namespace yelm
