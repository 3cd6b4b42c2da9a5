/*
 * Holds the marks of a page and the lines being built from them. PageMarks sorts components into
 * big and small ones by index and remembers their stroke widths, while PageView carries boxes
 * between the page and a turned view of it. A CandidateLine keeps its members from left to right
 * with a box around them. UpdateStatistics derives its character height and stroke width anew once
 * the members have changed.
 */
#include "text/finder/candidate_lines.h"

#include <cstdlib>

#include "imaging/turning/point_turns.h"
#include "text/stroke_width.h"

namespace yelm {
namespace {

constexpr int kUnmeasured = -1;
constexpr int kMaxDustPixels = 2;
constexpr int kStrokeBins = 50;
constexpr int kHeavyStroke = 5;
constexpr int kDistancePerDrift = 250;  // pixels along a line for each further allowance across it

using StrokeHistogram = std::array<int, kStrokeBins>;

std::optional<int> MedianBin(const StrokeHistogram& histogram, int first_bin, int count) {
  int sum = 0;
  for (int bin = first_bin; bin < kStrokeBins; ++bin) {
    sum += histogram[bin];
    // A count of 0 or 1 makes the half 0, and the first bin is returned at once, even if it is
    // empty. There is no result when the bins from `first_bin` on hold less than half of `count`.
    if (sum >= count / 2) return bin;
  }
  return std::nullopt;
}

// Hairlines do not speak for a line that also has heavy strokes.
std::optional<int> TypicalStrokeWidth(const StrokeHistogram& histogram, int count) {
  // A single member must count as 2, or the median would be bin 0 whatever its width.
  if (count == 1) count = 2;
  const std::optional<int> median = MedianBin(histogram, 0, count);
  if (!median || *median > 2) return median;
  if (*median == 0) return 1;
  const bool has_heavy = std::any_of(histogram.begin() + kHeavyStroke, histogram.end(), [](int n) { return n > 0; });
  // With six strokes of 1 and four of 6 the median is 1; leaving out the six gives 6.
  if (has_heavy) return MedianBin(histogram, 2, count - histogram[1]);
  return histogram[1] == 0 || histogram[1] < count / 3 ? 2 : 1;
}

}  // namespace

// The components are held by reference and must outlive this object.
PageMarks::PageMarks(ImageView image, const ComponentSet& components, int min_dimension)
    : image_(image),
      components_(components),
      min_dimension_(min_dimension),
      stroke_widths_(components.size(), kUnmeasured) {
  for (int mark = 0; mark < count(); ++mark) {
    if (IsBig(mark)) {
      big_.push_back(mark);
    } else if (components[mark].pixelCount > kMaxDustPixels) {
      small_.push_back(mark);
    }
  }
}

bool PageMarks::IsBig(int mark) const {
  const Component& shape = components_[mark];
  return shape.pixelCount >= min_dimension_ && std::max(shape.width(), shape.height()) >= min_dimension_;
}

int PageMarks::StrokeWidth(int mark) {
  if (stroke_widths_[mark] == kUnmeasured) stroke_widths_[mark] = MeasureStrokeWidth(components_[mark]);
  return stroke_widths_[mark];
}

Rect PageView::FromPage(const Rect& box) const {
  // A turn can swap the corners, so the smaller and larger coordinates are sorted out again.
  const PixelPoint a = MapIntPointQuarterTurn({box.left, box.top}, turn, page);
  const PixelPoint b = MapIntPointQuarterTurn({box.right, box.bottom}, turn, page);
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void CandidateLine::Add(const LineMember& member) {
  box = members.empty() ? member.box : box.UnitedWith(member.box);
  const auto left_of = [](const LineMember& other) { return other.box.left; };
  members.insert(std::ranges::upper_bound(members, member.box.left, {}, left_of), member);
}

int CandidateLine::TallestMember() const {
  int tallest = 0;
  for (const LineMember& member : members) tallest = std::max(tallest, member.box.height());
  return tallest;
}

void CandidateLine::FitBox() {
  box = members.empty() ? Rect() : members.front().box;
  for (const LineMember& member : members) box = box.UnitedWith(member.box);
}

void CandidateLine::UpdateStatistics(PageMarks& marks) {
  FitBox();
  MaxCharHeight = TallestMember();
  StrokeHistogram histogram{};
  int count = 0;
  for (const LineMember& member : members) {
    if (std::max(member.box.width(), member.box.height()) <= 3) continue;
    // The last bin takes in strokes of 49 and wider.
    ++histogram[std::min(marks.StrokeWidth(member.mark), kStrokeBins - 1)];
    ++count;
  }
  StrokeWidth = TypicalStrokeWidth(histogram, count).value_or(StrokeWidth);
}

bool IsSupportedBy(const CandidateLine& line, const CandidateLine& sure, int above, int below) {
  const int distance = std::min(std::abs(sure.box.right - line.box.left), std::abs(line.box.right - sure.box.left));
  // At a distance of 600 pixels a line may stick out by 600 / 250 + 1 = 3 times `above` and
  // `below`. Beside a sure line with characters 40 high, its own height may differ by 10.
  const int drift = distance / kDistancePerDrift + 1;
  return line.box.top >= sure.box.top - drift * above && line.box.bottom <= sure.box.bottom + drift * below &&
         std::abs(line.MaxCharHeight - sure.MaxCharHeight) <= sure.MaxCharHeight / 4;
}

void RemoveLines(Vector<CandidateLine>& lines, const Vector<bool>& removed) {
  Vector<CandidateLine> kept;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!removed[i]) kept.push_back(std::move(lines[i]));
  }
  lines = std::move(kept);
}

}  // namespace yelm
