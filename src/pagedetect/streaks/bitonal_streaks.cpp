/*
 * Looks for dark lines, dashes and light lines one column at a time, and can drop or paint over
 * the streaks found. ColumnInspector turns the image once, marks the pixels of a column that look
 * like a line, and grades seven segments of it from the runs of marks. FindBitonalStreaks searches
 * for dark lines first, tries the other kinds on the columns left, then settles conflicts between
 * neighbours and sorts. The records carry an `x` of the unturned image, which
 * DropColourEdgeStreaks and EraseBitonalStreaks rely on. White pixels are set bits, and the bit
 * formulas depend on that.
 */
#include "pagedetect/streaks/bitonal_streaks.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <optional>

#include "imaging/bitonal/black_counts.h"
#include "imaging/bitonal/runs.h"
#include "imaging/turning/quarter_turns.h"

namespace yelm {
namespace {

constexpr int kSegmentCount = 7;
constexpr int kShortestDarkRun = 4;
constexpr int kShortestLightRun = 3;
constexpr int kEnoughLinePixels = 15;
constexpr int kEnoughDashPixels = 10;
constexpr int kHairlinePercent = 2;

// How strongly each segment of a column speaks for a streak.
enum Evidence { kAgainst = 0, kSlight = 1, kOpen = 2, kLikely = 3, kClear = 4 };
using SegmentCodes = std::array<int, kSegmentCount>;

int Strength(const SegmentCodes& codes) { return std::accumulate(codes.begin(), codes.end(), 0); }

// Calls `visit` with each run of set bits, cut to the segment.
template <typename Visit>
void ForEachRun(const Bytes& bits, Span segment, Visit visit) {
  const int end = segment.last + 1;
  // Marks are set bits, which FindShadeInRow takes for light pixels.
  for (int first = FindShadeInRow(bits.data(), segment.first, end, Shade::kLight); first < end;) {
    const int after = FindShadeInRow(bits.data(), first, end, Shade::kDark);
    visit(Span{first, after - 1});
    first = FindShadeInRow(bits.data(), after, end, Shade::kLight);
  }
}

int PixelsInLongRuns(const Bytes& bits, Span segment) {
  int pixels = 0;
  // Runs are cut at the ends of the segment, so a piece of under four pixels there is lost.
  ForEachRun(bits, segment, [&](Span run) { pixels += run.length() >= kShortestDarkRun ? run.length() : 0; });
  return pixels;
}

// Works on the image turned a quarter, in which a column is a row of bytes, and marks eight pixels at a time.
class ColumnInspector {
 public:
  // `turned_` has to stay the first member, because others are initialised from it. The two mark
  // buffers are reused for each column, and each Find method fills the ones it reads.
  ColumnInspector(ImageView image, int packed_percent)
      : turned_(RotateImage90(image)),
        height_(image.height()),
        quarter_inch_(turned_.x_dpi() / 4),
        packed_percent_(packed_percent),
        dark_hairline_(turned_.row_bytes()),
        other_line_(turned_.row_bytes()) {}

  // Needs two columns on either side of `x`. Lines up to two pixels wide are tried before
  // hairlines, so a column that passes both tests becomes a kDarkLine, the kind that
  // MergeAdjacentStreaks prefers to a light neighbour.
  std::optional<StreakRecord> FindDarkLine(int x) {
    // In less than half an inch the two end segments would overlap.
    if (height_ < turned_.x_dpi() / 2) return std::nullopt;
    MarkDarkLines(x);
    SegmentCodes wide_codes;
    SegmentCodes thin_codes;
    for (int i = 0; i < kSegmentCount; ++i) {
      const Span segment = SegmentWithShortEnds(i);
      const int light = segment.length() - CountDark(x, segment);
      const int wide = PixelsInLongRuns(other_line_, segment);
      const int thin = PixelsInLongRuns(dark_hairline_, segment);
      // A mostly dark segment could hide a line.
      const auto weak_code = [&](int pixels) {
        return pixels < kEnoughLinePixels && light > segment.length() / 4 ? kAgainst : kOpen;
      };
      // Line pixels are weighed against the light ones alone, and dark pixels of wider marks count
      // for neither. At 40 percent, 60 line pixels beside 60 light ones pass, as 60 is more than
      // 48.
      wide_codes[i] =
          wide >= kEnoughLinePixels && wide > MulDiv(wide + light, packed_percent_, 100) ? kClear : weak_code(wide);
      // A hairline needs far less: 5 pixels beside 195 light ones pass, since 2 percent of 200 is
      // 4.
      thin_codes[i] = thin > (thin + light) * kHairlinePercent / 100 ? kClear : weak_code(thin);
    }
    if (IsDarkLine(wide_codes)) return StreakRecord{x, StreakKind::kDarkLine, Strength(wide_codes)};
    if (IsDarkLine(thin_codes)) return StreakRecord{x, StreakKind::kDarkHairline, Strength(thin_codes)};
    return std::nullopt;
  }

  std::optional<StreakRecord> FindDashes(int x) {
    MarkHairlines(x, Shade::kDark, dark_hairline_);
    const auto is_clear = [&](int y) { return !IsDark(x - 1, y) && !IsDark(x, y) && !IsDark(x + 1, y); };
    SegmentCodes codes;
    for (int i = 0; i < kSegmentCount; ++i) {
      const Span segment = EqualSegment(i);
      const Span lengths = {kShortestDarkRun, std::min(segment.length(), quarter_inch_) - 1};
      int pixels = 0;
      ForEachRun(dark_hairline_, segment, [&](Span run) {
        // A run that reaches the end of the segment may go on in the next, so its length is
        // unknown. One carried over from the segment before fails `is_clear`, because the pixel
        // before it is dark.
        if (!lengths.Contains(run.length()) || run.last == segment.last) return;
        if (is_clear(run.first - 1) && is_clear(run.last + 1)) pixels += run.length();
      });
      codes[i] = pixels >= kEnoughDashPixels ? kClear : kAgainst;
    }
    if (std::ranges::count(codes, kClear) < 2) return std::nullopt;
    return StreakRecord{x, StreakKind::kDarkDashes, Strength(codes)};
  }

  std::optional<StreakRecord> FindLightLine(int x) {
    MarkHairlines(x, Shade::kLight, other_line_);
    SegmentCodes codes;
    int all_pixels = 0;
    int pieces = 0;
    for (int i = 0; i < kSegmentCount; ++i) {
      const Span segment = EqualSegment(i);
      int pixels = 0;
      ForEachRun(other_line_, segment, [&](Span run) {
        const bool long_enough = run.length() >= kShortestLightRun;
        const bool ends_in_dark = run.last < segment.last && IsDark(x, run.last + 1);
        if (long_enough && run.length() < segment.length()) pixels += run.length();
        // A run that the segment cuts off, or whose surroundings turn light, counts as a piece if
        // it began after a dark pixel, whatever its length.
        if (ends_in_dark ? long_enough : IsDark(x, run.first - 1)) ++pieces;
      });
      codes[i] = LightLineCode(pixels, CountDark(x, segment));
      all_pixels += pixels;
    }
    if (!IsLightLine(codes, all_pixels, pieces)) return std::nullopt;
    return StreakRecord{x, StreakKind::kLightLine, Strength(codes)};
  }

 private:
  // The last column of the image is row 0 of the turned one, hence the count from the bottom. The
  // position within the row is the original y.
  const uint8_t* Column(int x) const { return turned_.row(turned_.height() - 1 - x); }
  bool IsDark(int x, int y) const { return IsBlack(Column(x), y); }
  // The middle segments can be empty in an image barely half an inch high.
  int CountDark(int x, Span segment) const { return segment.empty() ? 0 : CountBlackPixelsInRow(Column(x), segment); }

  // The first and last quarter inch, where the backing shows, and five equal segments between.
  Span SegmentWithShortEnds(int index) const {
    // At 300 dpi and a height of 3300, the ends take 75 pixels each and the five between them 630
    // each. The last segment runs to the full height and so takes in what the division leaves
    // over.
    const int length = (height_ - turned_.x_dpi() / 2) / (kSegmentCount - 2);
    const int first = index == 0 ? 0 : quarter_inch_ + (index - 1) * length;
    return {first, (index == kSegmentCount - 1 ? height_ : quarter_inch_ + index * length) - 1};
  }

  // Row 0 is left out, so that every run has a pixel before it.
  Span EqualSegment(int index) const {
    // The end comes from the same expression as the start of the next segment, so no rounding can
    // open a gap.
    return {std::max(MulDiv(height_, index, kSegmentCount), 1), MulDiv(height_, index + 1, kSegmentCount) - 1};
  }

  // Needs a column on either side of `x`. The flip swaps light and dark in all three columns, so
  // one formula finds both a dark pixel between light ones and the reverse. Padding bits past the
  // height may get marked, but readers stay within a segment.
  void MarkHairlines(int x, Shade shade, std::span<uint8_t> marks) const {
    const uint8_t flip = shade == Shade::kLight ? 0xFF : 0;
    const uint8_t* left = Column(x - 1);
    const uint8_t* middle = Column(x);
    const uint8_t* right = Column(x + 1);
    for (size_t i = 0; i < marks.size(); ++i) marks[i] = (left[i] ^ flip) & ~(middle[i] ^ flip) & (right[i] ^ flip);
  }

  void MarkDarkLines(int x) {
    MarkHairlines(x, Shade::kDark, dark_hairline_);
    const std::array<const uint8_t*, 5> light = {Column(x - 2), Column(x - 1), Column(x), Column(x + 1), Column(x + 2)};
    const std::span<uint8_t> marks = other_line_;
    for (size_t i = 0; i < marks.size(); ++i) {
      // Light must lie next to the pixel on one side and at most two away on the other. That
      // accepts both columns of a line two pixels wide, and none of a line three wide.
      marks[i] = ~light[2][i] & ((light[1][i] & (light[3][i] | light[4][i])) | (light[0][i] & light[3][i]));
    }
  }

  static bool IsDarkLine(const SegmentCodes& codes) {
    // The two end segments add to the strength but have no say here.
    const auto middle = std::span(codes).subspan(1, kSegmentCount - 2);
    return std::ranges::count(middle, kAgainst) <= 1 && std::ranges::count(middle, kClear) >= 1;
  }

  // With 5 line pixels, 40 dark ones give kAgainst and 12 give kSlight, while 12 line pixels and 5
  // dark ones give kClear. kOpen is left for a segment that has neither.
  static Evidence LightLineCode(int line_pixels, int dark_pixels) {
    if (line_pixels < dark_pixels) return dark_pixels > kEnoughLinePixels ? kAgainst : kSlight;
    return line_pixels > kEnoughDashPixels ? kClear : line_pixels > 0 ? kLikely : kOpen;
  }

  static bool IsLightLine(const SegmentCodes& codes, int pixels, int pieces) {
    constexpr int kLeastPixels = 35;
    constexpr int kLeastPixelsInOnePiece = 50;
    if (pixels < (pieces < 2 ? kLeastPixelsInOnePiece : kLeastPixels)) return false;
    const auto in_favour = std::ranges::count_if(codes, [](int code) { return code > kOpen; });
    const auto against = std::ranges::count(codes, kAgainst);
    // Two segments against are outweighed only by two in favour, and three rule the streak out.
    return (in_favour > 0 && against < 2) || (in_favour > 1 && against == 2);
  }

  Image turned_;
  int height_;
  int quarter_inch_;
  int packed_percent_;
  Bytes dark_hairline_;
  Bytes other_line_;
};

// A dark line has light beside it and the other way round, so of two such neighbours only one is real.
void MergeAdjacentStreaks(Vector<StreakRecord>& streaks) {
  for (auto streak = streaks.begin(); streak != streaks.end();) {
    // Searching the later entries is enough, because being rivals holds both ways.
    const auto rival = std::find_if(streak + 1, streaks.end(), [&](const StreakRecord& other) {
      return std::abs(other.x - streak->x) == 1 && other.is_light() != streak->is_light();
    });
    if (rival == streaks.end()) {
      ++streak;
      continue;
    }
    const auto light = streak->is_light() ? streak : rival;
    const auto dark = streak->is_light() ? rival : streak;
    // A kDarkLine wins whatever its strength; the other dark kinds must be stronger than the light
    // line and lose a tie. Erasing invalidates the iterators, so the scan starts over, and it ends
    // because each restart follows the loss of a record.
    streaks.erase(dark->kind == StreakKind::kDarkLine || dark->strength > light->strength ? light : dark);
    streak = streaks.begin();
  }
}

constexpr int kLineHalfWidth = 3;
constexpr int kColourSampleDistance = 4;

// Empty when the next three columns on that side are all dark, in which case the mark is too wide
// there to be judged as a line.
std::optional<int> NearestLightColumn(const uint8_t* row, int x, int direction) {
  for (int distance = 1; distance <= kLineHalfWidth; ++distance) {
    if (!IsBlack(row, x + direction * distance)) return x + direction * distance;
  }
  return std::nullopt;
}

// Compares the original on both sides of the line, row by row. The bitonal image tells where the
// line ends, and the samples lie four columns further out: with light at 99 and 101 they are taken
// at 95 and 105. That reaches up to 7 columns from `x`, which the caller must keep inside the
// image.
bool PartsTwoColours(ImageView original, ImageView bitonal, const StreakSettings& settings, int x) {
  int line_rows = 0;
  int parting_rows = 0;
  for (int y = 0; y < bitonal.height(); ++y) {
    if (!IsBlack(bitonal.row(y), x)) continue;
    const std::optional<int> left = NearestLightColumn(bitonal.row(y), x, -1);
    const std::optional<int> right = NearestLightColumn(bitonal.row(y), x, 1);
    if (!left || !right) continue;
    ++line_rows;
    const uint8_t* before = original.pixel(*left - kColourSampleDistance, y);
    const uint8_t* after = original.pixel(*right + kColourSampleDistance, y);
    const auto alike = [&](int a, int b) { return std::abs(a - b) <= settings.thr_streak_color_edge; };
    // One channel out of tolerance is enough to make the two sides different.
    if (!std::equal(before, before + original.bits() / 8, after, alike)) ++parting_rows;
  }
  // The first test keeps a few rows from deciding: at a height of 400, more than 100 must show the
  // line.
  return line_rows > bitonal.height() / 4 && parting_rows > MulDiv(line_rows, settings.thr_streak_conf_percent, 100);
}

}  // namespace

Vector<StreakRecord> FindBitonalStreaks(ImageView image, int perc_packed_height_for_streak, StreakDetectors detectors,
                                        int capacity) {
  ColumnInspector inspector(image, perc_packed_height_for_streak);
  Vector<StreakRecord> streaks;
  const auto add = [&](std::optional<StreakRecord> streak) {
    if (streak && Count(streaks) < capacity) streaks.push_back(*streak);
  };
  // Going first gives dark lines first claim on the capacity. The bounds keep the columns that
  // MarkDarkLines reads, two on each side, inside the image.
  for (int x = 3; detectors.dark_lines && x < image.width() - 3; ++x) add(inspector.FindDarkLine(x));
  for (int x = 1; detectors.dashes_and_light_lines && x < image.width() - 1; ++x) {
    if (std::ranges::find(streaks, x, &StreakRecord::x) != streaks.end()) continue;
    add(inspector.FindDashes(x));
    add(inspector.FindLightLine(x));
  }
  MergeAdjacentStreaks(streaks);
  // The two loops append one after the other, so the records are not in order of `x` until here.
  StableSort(streaks, [](const StreakRecord& a, const StreakRecord& b) { return a.x < b.x; });
  return streaks;
}

void DropColourEdgeStreaks(ImageView original, ImageView bitonal, const StreakSettings& settings,
                           Vector<StreakRecord>& streaks) {
  // Both images are read at the same coordinates, which makes sense only at equal size.
  if (original.is_bitonal() || original.size() != bitonal.size()) return;
  constexpr int kReach = kLineHalfWidth + kColourSampleDistance;
  // Dark streaks too near a border to be sampled are kept.
  const Span testable = {kReach + 1, bitonal.width() - 1 - kReach};
  std::erase_if(streaks, [&](const StreakRecord& streak) {
    return !streak.is_light() && testable.Contains(streak.x) && PartsTwoColours(original, bitonal, settings, streak.x);
  });
}

Image EraseBitonalStreaks(ImageView image, std::span<const StreakRecord> streaks) {
  Image clean = CopyImageRecord(image);
  for (const StreakRecord& streak : streaks) {
    // In a line two pixels wide the adjacent column may be dark too, so the test looks two columns
    // away. Each record still paints its own column only.
    const int reach = streak.kind == StreakKind::kDarkLine ? 2 : 1;
    if (streak.x < reach || streak.x + reach >= image.width()) continue;
    for (int y = 0; y < image.height(); ++y) {
      // Reads `image` while the painting goes to `clean`, so one erased streak does not change
      // what the next one sees.
      const auto is_surrounding = [&](int x) { return IsBlack(image.row(y), x) == streak.is_light(); };
      if (!is_surrounding(streak.x - reach) || !is_surrounding(streak.x + reach)) continue;
      (streak.is_light() ? SetBlack : SetWhite)(clean.row(y), streak.x);
    }
  }
  return clean;
}

}  // namespace yelm
