/*
 * Recognises the start and stop patterns of PDF417 and turns single codewords into values. A
 * codeword is normally read from its run widths: these are rounded to whole modules in several
 * ways, each rounding is looked up in a table indexed by the inner modules, and the values found
 * are put to a vote. If none is found and the cluster is known, slightly altered roundings are
 * tried. Sampling the module middles reaches the same table without any runs, but depends on a
 * segment whose ends are right, which is what locating a codeword provides.
 */
#include "barcode/engine/pdf417/codewords.h"

#include "barcode/engine/symbologies/module_rounding.h"
#include "embedded/pdf417_patterns.h"

namespace yelm::engine {
namespace {

constexpr int kInnerModules = kCodewordModules - 2;
// The digits are the element widths in modules, beginning with a bar: these add up to 17, those of
// the stop pattern to 18.
constexpr int kStartPattern = 81111113;
constexpr int kStopPattern = 711311121;

bool RoundsTo(Runs runs, int elements, int modules, int pattern) {
  const ScaledWidths scaled(runs, elements, modules);
  return CarriedRoundings(scaled).AnyOf([&](const Rounding& rounding) { return rounding.Key() == pattern; });
}

// The values that the four roundings of a codeword suggest.
class Proposals {
 public:
  void Add(int value, int64_t error) {
    Proposal* proposal =
        std::find_if(list_.data(), list_.data() + size_, [&](const Proposal& other) { return other.value == value; });
    // An unused entry starts with count and error 0, so a new value and a repeated one are updated
    // alike. There is room for four different values, one for each rounding.
    if (proposal == list_.data() + size_) ++size_;
    *proposal = {value, proposal->count + 1, proposal->error + error};
  }

  std::optional<int> Best() const {
    if (size_ == 0) return std::nullopt;
    // Votes come first and the summed error only breaks ties: two votes with error 40 beat one
    // with error 5.
    const auto rank = [](const Proposal& proposal) { return std::pair(proposal.count, -proposal.error); };
    return std::ranges::max(std::span(list_).first(size_), {}, rank).value;
  }

 private:
  struct Proposal {
    int value = 0;
    int count = 0;
    int64_t error = 0;
  };

  std::array<Proposal, 4> list_;
  int size_ = 0;
};

int64_t ErrorOf(const Rounding& rounding) {
  int64_t error = 0;
  for (const int64_t leftover : rounding.leftovers) error += std::abs(leftover);
  return error;
}

// Moves one module between the element that fits worst and one of those that err most the other way.
std::optional<int> Repair(const ScaledWidths& scaled, const Rounding& rounding, auto look_up) {
  constexpr int kPartnersTried = 3;
  std::array<int64_t, kCodewordElements> errors{};
  // Positive where the element is wider than the modules it was given, negative where it is
  // narrower.
  for (int i = 0; i < kCodewordElements; ++i) errors[i] = scaled.widths[i] - scaled.module * rounding.modules[i];
  const auto index_of_largest = [&](auto measure) {
    return std::ranges::max_element(errors, {}, measure) - errors.begin();
  };
  const auto worst = index_of_largest([](int64_t error) { return std::abs(error); });
  if (errors[worst] == 0) return std::nullopt;

  for (int attempt = 0; attempt < kPartnersTried; ++attempt) {
    // The largest difference from the worst error lies on the opposite side: if the worst is 6, an
    // element at -5 is tried before one at -3.
    const auto partner = index_of_largest([&](int64_t error) { return std::abs(errors[worst] - error); });
    errors[partner] = errors[worst];  // so that it is not picked again
    // The element that is too narrow for its modules gives one up, so the total stays the same. An
    // element cannot give up its only module, and such a partner is passed over.
    const auto [giver, taker] = errors[worst] < 0 ? std::pair(worst, partner) : std::pair(partner, worst);
    Rounding repaired = rounding;
    ++repaired.modules[taker];
    if (--repaired.modules[giver] == 0) continue;
    if (const std::optional<int> value = look_up(repaired)) return value;
  }
  return std::nullopt;
}

// The pixels of a straight line through `origin`, numbered along its major axis.
class Ray {
 public:
  Ray(const OKU_GrayView& view, PixelPoint origin, Point step, int reach, int threshold)
      : view_(view), origin_(origin), step_(step), reach_(reach), threshold_(threshold) {}

  PixelPoint At(int index) const {
    return {origin_.x + RoundToInt(step_.x * index), origin_.y + RoundToInt(step_.y * index)};
  }
  bool IsDark(int index) const { return view_.Level(At(index)) < threshold_; }
  // The last pixel of the run that holds `index`, going in `direction`. None when it is longer than a codeword.
  std::optional<int> EndOfRun(int index, int direction) const {
    const bool dark = IsDark(index);
    // Going on while the colour stays the same would not end on blank paper, since everything
    // outside the image is white.
    for (int steps = 0; steps <= reach_; ++steps, index += direction) {
      if (IsDark(index + direction) != dark) return index;
    }
    return std::nullopt;
  }
  std::optional<int> BeyondRun(int index, int direction) const {
    const std::optional<int> end = EndOfRun(index, direction);
    return end ? std::optional(*end + direction) : std::nullopt;
  }

 private:
  const OKU_GrayView& view_;
  PixelPoint origin_;
  Point step_;
  int reach_;
  int threshold_;
};

}  // namespace

bool IsPdf417Start(Runs runs) {
  constexpr int kLast = kCodewordElements - 1;
  // Runs beyond the end read as 0, so this also rejects a line with too few runs or one that
  // begins light.
  if (runs.Extremes(kCodewordElements).first < 1) return false;
  // Thickened bars spoil the rounding but make the wide first bar stand out even more. Widths 10,
  // 1, 1, 1, 1, 1, 1, 3 pass, as 10 reaches 19 / 2 = 9 and no run in between is as wide as the
  // last.
  return (runs[0] >= runs.Sum(kCodewordElements) / 2 && runs.From(1).Extremes(kLast - 1).last < runs[kLast]) ||
         RoundsTo(runs, kCodewordElements, kCodewordModules, kStartPattern);
}

bool IsPdf417Stop(Runs runs) {
  if (runs.Extremes(kStopElements).first < 1) return false;
  // The first bar should have 7 of 18 modules, so a third of the width is enough, whatever the
  // other runs are.
  return runs[0] >= runs.Sum(kStopElements) / 3 || RoundsTo(runs, kStopElements, kStopModules, kStopPattern);
}

CodewordPatterns::CodewordPatterns() : values_(1 << kInnerModules, -1) {
  const ByteSpan table = embedded::pdf417_patterns();
  // Two bytes, the high one first, form the inner modules of a pattern, and its place in the table
  // is its value. Bit patterns that are not listed keep -1, which lies outside every cluster.
  for (size_t i = 0; i < table.size(); i += 2) values_[table[i] << 8 | table[i + 1]] = static_cast<int16_t>(i / 2);
}

std::optional<int> CodewordPatterns::ValueOfBits(int inner_modules, Span values) const {
  const int value = values_[inner_modules];
  return values.Contains(value) ? std::optional(value) : std::nullopt;
}

std::optional<int> CodewordPatterns::ValueOfWidths(std::span<const int> modules, Span values) const {
  int bits = 0;
  int total = 0;
  for (int i = 0; i < kCodewordElements; ++i) {
    total += modules[i];
    // Checked before shifting, so that the bits never outgrow 17 modules however wide an element
    // is.
    if (total > kCodewordModules) return std::nullopt;
    bits = bits << modules[i] | (i % 2 == 0 ? (1 << modules[i]) - 1 : 0);
  }
  // A bar of 3 and a space of 2 have been appended as 11100. Halving drops the last module, which
  // is always light, and the remainder drops the first, which is always dark.
  return total == kCodewordModules ? ValueOfBits(bits / 2 % (1 << kInnerModules), values) : std::nullopt;
}

std::optional<int> CodewordPatterns::OKU_MatchPdf417Codeword(Runs runs, Span values, int ink_spread) const {
  ScaledWidths scaled(runs, kCodewordElements, kCodewordModules);
  for (int i = 0; i < kCodewordElements; ++i) {
    // The widths are in pixels times 17, so the spread is scaled likewise: 2 pixels take 34 from
    // each bar and give 34 to each space. Four bars and four spaces balance, so the total and with
    // it the module size remain valid.
    scaled.widths[i] += int64_t{kCodewordModules} * (i % 2 == 0 ? -ink_spread : ink_spread);
    if (scaled.widths[i] < 1) return std::nullopt;
  }
  const auto look_up = [&](const Rounding& rounding) { return ValueOfWidths(rounding.modules, values); };
  Proposals proposals;
  CarriedRoundings(scaled).ForEach([&](const Rounding& rounding) {
    if (const std::optional<int> value = look_up(rounding)) proposals.Add(*value, ErrorOf(rounding));
  });
  // Without a known cluster a repair would nearly always find something.
  if (!proposals.Best() && values.length() == kCodewordValues) {
    CarriedRoundings(scaled).ForEach([&](const Rounding& rounding) {
      // Repaired values all enter with error 0, so only the votes count, and in a tie the one
      // proposed first wins.
      if (const std::optional<int> value = Repair(scaled, rounding, look_up)) proposals.Add(*value, 0);
    });
  }
  return proposals.Best();
}

std::optional<int> CodewordPatterns::OKU_SamplePdf417Modules(const OKU_GrayView& view, const SampledSegment& codeword,
                                                             Span values) const {
  const int threshold = (codeword.from_threshold + codeword.to_threshold) / 2;
  const Point extent = ToPoint(codeword.to) - ToPoint(codeword.from);
  int bits = 0;
  for (int module = 1; module <= kInnerModules; ++module) {
    // The outer modules 0 and 16 are skipped. Over an extent of 170 pixels, module 1 is looked at
    // 15 pixels in and module 15 at 155.
    const auto [x, y] = NearestPixel(ToPoint(codeword.from) + extent * ((module + 0.5) / kCodewordModules));
    const int sum = view.Level({x, y}) + view.Level({x - 1, y}) + view.Level({x + 1, y}) + view.Level({x, y - 1}) +
                    view.Level({x, y + 1});
    bits = bits * 2 + (sum / 5 < threshold ? 1 : 0);
  }
  return ValueOfBits(bits, values);
}

std::optional<SampledSegment> OKU_LocateCodeword(const OKU_GrayView& view, Heading heading,
                                                 const SampledSegment& predicted, Vector<int>& scratch) {
  const Point extent = ToPoint(predicted.to) - ToPoint(predicted.from);
  const int length = ToCoordinate(std::abs(DepthOf(heading, extent)));
  // The extent is divided by this to get a step of one pixel along the depth.
  if (length == 0) return std::nullopt;
  SampledSegment located = predicted;

  const Ray head(view, predicted.from, extent / length, length, predicted.from_threshold);
  // On a bar, goes back to where it begins; on a space, goes forward to the next bar.
  const std::optional<int> first = head.IsDark(0) ? head.EndOfRun(0, -1) : head.BeyondRun(0, 1);
  if (!first) return std::nullopt;
  located.from = head.At(*first);

  const Ray tail(view, predicted.to, extent / length, length, predicted.to_threshold);
  std::optional<int> in_last_space = 0;
  if (tail.IsDark(0)) {
    OKU_SampleLine(view, located, Specks::kKeep, scratch);
    // A dark end is either still in the last bar or already in the next codeword. Seven runs,
    // counted from the corrected start, mean the last bar, so the space lies ahead; otherwise it
    // lies behind.
    const bool in_last_bar = Count(scratch) == kCodewordElements - 1;
    in_last_space = tail.BeyondRun(0, in_last_bar ? 1 : -1);
  }
  const std::optional<int> last = in_last_space ? tail.EndOfRun(*in_last_space, 1) : std::nullopt;
  if (!last) return std::nullopt;
  located.to = tail.At(*last);
  return located;
}

}  // namespace yelm::engine
