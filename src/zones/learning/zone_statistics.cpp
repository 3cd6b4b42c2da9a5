/*
 * Turns labelled documents into samples and gathers what the fields of each zone have in common.
 * The pages must first agree in aspect ratio, since boxes are compared as fractions of the page.
 * Labels open zones in the order they appear, and fields refer to them by index. Texts and boxes
 * are then described zone by zone. Alignment comes last, because it measures the shift between
 * cards on the zones already found to have a fixed length.
 */
#include "zones/learning/zone_statistics.h"

#include <cstdlib>

#include "core/arithmetic.h"
#include "zones/fields/learned_zone.h"
#include "zones/learning/learned_templates.h"

namespace yelm {
namespace {

constexpr int kMaxLabels = 100;
constexpr int kAlignmentTolerance = 200;  // 10000ths of the page's width

// With an even number it takes the upper of the middle two: 3, 5, 8 and 9 give 8. The result is
// thus one of the measured values, never a mean. The items must not be empty.
template <typename Items, typename Measure>
auto MedianOf(const Items& items, Measure measure) {
  Vector<decltype(measure(items[0]))> values;
  for (const auto& item : items) values.push_back(measure(item));
  std::ranges::sort(values);
  return values[values.size() / 2];
}

Result<double> CommonAspectRatio(std::span<const BRAQDocument> documents) {
  Vector<Size> sizes;
  for (const BRAQDocument& document : documents) {
    // A document without pages gets an empty size and fails the test below, so that later code can
    // rely on a first page.
    sizes.push_back(document.pages.empty() ? Size() : document.pages[0].size);
    const auto [shorter, longer] = std::minmax(sizes.back().width, sizes.back().height);
    // Also keeps the height from being 0 in the division that follows.
    if (shorter < 1 || longer > kMaxImageSide) return kMalformed;
  }
  const double median = MedianOf(sizes, [](Size size) { return static_cast<double>(size.width) / size.height; });
  // One page that departs from the median is enough to refuse the whole set.
  if (!std::ranges::all_of(sizes, [&](Size size) { return HasAspectRatio(size, median); })) return kBadSize;
  return median;
}

SampleField MakeSampleField(const BRAQField& field, int zone, Size page) {
  const auto inside = [](int a, int b, int length) {
    // Puts swapped edges in order and keeps both on the page: 120 and -5 on a length of 100 become
    // 0 and 99.
    return Span{std::clamp(std::min(a, b), 0, length - 1), std::clamp(std::max(a, b), 0, length - 1)};
  };
  const auto [left, right] = inside(field.box.left, field.box.right, page.width);
  const auto [top, bottom] = inside(field.box.top, field.box.bottom, page.height);
  // For a text of blanks only, the search finds nothing, and adding 1 to that result wraps round
  // to 0, which leaves an empty text.
  String text = field.text.substr(0, field.text.find_last_not_of(' ') + 1);
  text.erase(0, text.find_first_not_of(' '));
  return {zone, std::move(text), Rect{left, top, right, bottom},
          Rect{left * kPageFraction / page.width, top * kPageFraction / page.height, right * kPageFraction / page.width,
               bottom * kPageFraction / page.height}};
}

// Each new label opens a zone.
Sample MakeSample(const BRAQPage& page, Vector<ZoneStatistics>& zones) {
  Sample sample{page.image_name, {}};
  for (const BRAQField& field : page.fields) {
    // An unknown label gives the number of zones, which is the index its new zone will get.
    const auto zone = static_cast<int>(std::ranges::find(zones, field.label, &ZoneStatistics::label) - zones.begin());
    // Once 100 zones exist, fields with further labels are dropped, while known labels still find
    // their zone.
    if (field.label.empty() || zone == kMaxLabels) continue;
    if (zone == Count(zones)) zones.emplace_back().label = field.label;
    sample.fields.push_back(MakeSampleField(field, zone, page.size));
  }
  return sample;
}

void DescribeTexts(std::span<const SampleField> presences, ZoneStatistics& zone) {
  Vector<std::string_view> texts;
  for (const SampleField& field : presences) texts.push_back(field.text);
  const bool same_length =
      std::ranges::all_of(texts, [&](std::string_view text) { return text.size() == texts[0].size(); });
  // Also 0 when all the texts are empty.
  zone.fixed_length = same_length ? Count(texts[0]) : 0;
  // A zone that some samples lack gets the looser template, but keeps its fixed length for
  // measuring shifts.
  zone.field_template = LearnFieldTemplate(texts, zone.intermittent ? 0 : zone.fixed_length);
}

void DescribeBoxes(std::span<const SampleField> presences, ZoneStatistics& zone) {
  const auto median_edge = [&](int Rect::*edge) {
    return MedianOf(presences, [&](const SampleField& field) { return field.fractions.*edge; });
  };
  zone.median_edges = {median_edge(&Rect::left), median_edge(&Rect::top), median_edge(&Rect::right),
                       median_edge(&Rect::bottom)};
  zone.median_height = MedianOf(presences, [](const SampleField& field) { return field.fractions.height(); });
  zone.outer_box = presences[0].fractions;
  for (const SampleField& field : presences) {
    zone.outer_box = zone.outer_box.UnitedWith(field.fractions);
    zone.largest_width = std::max(zone.largest_width, field.fractions.width());
    // At least one field matches, since the median is a measured value; of several the last is
    // kept.
    if (field.fractions.height() == zone.median_height) zone.median_box = field.fractions;
  }
}

// Measured on the fields of fixed length, both of whose ends stay where they are on the card.
int HorizontalShift(const Sample& reference, const Sample& sample, std::span<const ZoneStatistics> zones) {
  int64_t sum = 0;
  int edges = 0;
  for (const SampleField& own : reference.fields) {
    const SampleField* other = FieldOfZone(sample, own.zone);
    if (other == nullptr || zones[own.zone].fixed_length == 0) continue;
    // Adds up how far the reference lies to the right of the sample. Edges at 1000 and 3000
    // against 1100 and 3120 give -220, so over two edges the shift is -110.
    sum += own.fractions.left + own.fractions.right - other->fractions.left - other->fractions.right;
    edges += 2;
  }
  // Without a shared field of fixed length the cards count as not shifted.
  return edges > 0 ? static_cast<int>(sum / edges) : 0;
}

void TestAlignment(std::span<const Sample> samples, std::span<ZoneStatistics> zones) {
  // The sample with the most fields, the first of equals, so that as many zones as possible can be
  // compared.
  const Sample& reference = *std::ranges::max_element(samples, {}, [](const Sample& one) { return one.fields.size(); });
  for (const Sample& sample : samples) {
    if (&sample == &reference) continue;
    const int shift = HorizontalShift(reference, sample, zones);
    for (const SampleField& own : reference.fields) {
      ZoneStatistics& zone = zones[own.zone];
      for (const SampleField& other : sample.fields) {
        // Fields of fixed length are passed over and stay aligned on both sides.
        if (other.zone != own.zone || zone.fixed_length > 0) continue;
        // The flags start as true and can only be cleared, so one sample beyond the tolerance
        // settles it. With a shift of -110, left edges at 1000 and 1100 differ by only 10, but
        // right edges at 2500 and 3400 by 790, which ends the alignment on the right.
        zone.aligned_left &= std::abs(own.fractions.left - other.fractions.left - shift) <= kAlignmentTolerance;
        zone.aligned_right &= std::abs(own.fractions.right - other.fractions.right - shift) <= kAlignmentTolerance;
      }
    }
  }
}

}  // namespace

Result<LabelledSamples> GatherZoneStatistics(std::span<const BRAQDocument> documents) {
  LabelledSamples labelled;
  auto& [samples, description] = labelled;
  YELM_ASSIGN(description.aspect_ratio, CommonAspectRatio(documents));
  for (const BRAQDocument& document : documents) samples.push_back(MakeSample(document.pages[0], description.zones));
  for (int index = 0; index < Count(description.zones); ++index) {
    ZoneStatistics& zone = description.zones[index];
    // Never empty, because a zone exists only through a field that opened it; the medians depend
    // on that.
    const Vector<SampleField> presences = PresencesOf(samples, index);
    // Must be set before DescribeTexts, which chooses the kind of template by it.
    zone.intermittent = presences.size() < samples.size();
    DescribeTexts(presences, zone);
    DescribeBoxes(presences, zone);
  }
  TestAlignment(samples, description.zones);
  return labelled;
}

}  // namespace yelm
