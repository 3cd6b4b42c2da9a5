/*
 * Learns how each zone looks by going through the sample images twice. The first pass finds the
 * ink of each field, and the results are condensed into one ink for each zone. The second pass
 * uses that ink to read each field with every pairing of binarization method and penalty, adds up
 * how well the readings match the known texts, and the best total decides. The zones' boxes,
 * alignment and templates must be complete beforehand, and the first error ends the run.
 */
#include "zones/learning/zone_appearance.h"

#include <cstdio>

#include "core/arithmetic.h"
#include "imagefiles/image_file.h"
#include "imaging/color/color_distance.h"
#include "imaging/color/normalisation.h"
#include "zones/fields/learned_zone.h"
#include "zones/fields/zone_reading.h"
#include "zones/learning/field_colors.h"

namespace yelm {
namespace {

constexpr double kSampleGainLimit = 999.9;
// The order matters: at equal scores the penalty of 100 is preferred.
constexpr int kPenalties[] = {100, 0};

// The sum of the match percentages of each way to read a zone: by method, then by penalty. The first of equals wins.
using TrialScores = std::array<int64_t, kZoneMethodCount * std::size(kPenalties)>;
// Method and penalty are packed into one index, with the penalty changing fastest: trial 3 is
// method 1 with penalty 0.
constexpr int MethodOf(int trial) { return trial / Count(kPenalties); }
constexpr int PenaltyOf(int trial) { return kPenalties[trial % Count(kPenalties)]; }

Result<Image> ReadSampleImage(const Sample& sample, int number) {
  // Opens a line of progress, which FindFieldInks or ScoreSample continues and ends.
  std::printf("Doc: #%2d  ", number);
  YELM_ASSIGN(LoadedImage loaded, ReadImageFile(sample.image_path.c_str()));
  if (!loaded.image.is_color()) return kBadPixelFormat;
  return std::move(loaded.image);
}

// An image can be smaller than its document says.
bool IsReadable(const Rect& box) { return box.width() >= 2 && box.height() >= 2; }

Status FindFieldInks(MutableImageView image, Sample& sample) {
  Vector<Rect> boxes;
  // Every field gets an entry, even one clipped to almost nothing, so that a box and its field
  // share an index.
  for (const SampleField& field : sample.fields) boxes.push_back(field.box.ClippedTo(image.bounds()));
  // Comes before the search for colours, so that all inks are taken from the normalized image.
  YELM_TRY(NormalizeColorChannels(image, boxes, {}, kSampleGainLimit).status());
  for (int i = 0; i < Count(boxes); ++i) {
    std::printf("%02d ", i);
    if (!IsReadable(boxes[i])) continue;
    SampleField& field = sample.fields[i];
    YELM_ASSIGN(const FieldColors colors, CheckFieldZone(image, boxes[i], field.text));
    field.ink = colors.ink;
    field.inverted = colors.is_inverted();
  }
  std::putchar('\n');
  return kOk;
}

void DescribeInk(std::span<const SampleField> presences, ZoneStatistics& zone) {
  const auto distance_to_all = [&](const SampleField& field) {
    double sum = 0;
    for (const SampleField& other : presences) sum += ComputeLuvDistance(field.ink, other.ink);
    return sum;
  };
  // Takes the ink nearest to all the others together, not a mean, so that one odd sample can't
  // shift it. If three inks lie 2, 50 and 51 apart, the sums are 52, 53 and 101 and the first is
  // taken. There must be at least one presence.
  const Bgr ink = std::ranges::min_element(presences, {}, distance_to_all)->ink;
  // Differences between channels describe the hue apart from the brightness: red 30, green 40 and
  // blue 120 give -10, -90 and -80.
  zone.ink = {ink[kRed] - ink[kGreen], ink[kRed] - ink[kBlue], ink[kGreen] - ink[kBlue]};
  // Takes more than half: 3 of 5 are enough, 2 of 4 are not.
  zone.invert = std::ranges::count(presences, true, &SampleField::inverted) > Count(presences) / 2;
  // A single sample that ends so is enough.
  zone.keep_end_comma = std::ranges::any_of(
      presences, [](const SampleField& field) { return field.text.ends_with(',') || field.text.ends_with('.'); });
}

// As wide as the zone will be on an unknown card, so that the background beside a short text counts too.
Rect TrialBox(Rect box, const ZoneStatistics& zone, ImageView image) {
  // A side that isn't aligned moves out to the furthest place seen in the samples; an aligned one
  // keeps the sample's own edge. A left edge of 1000 on an image 2000 pixels wide is pixel 200.
  if (!zone.aligned_left) box.left = std::min(box.left, MulDiv(zone.outer_box.left, image.width(), kPageFraction));
  if (!zone.aligned_right) box.right = std::max(box.right, MulDiv(zone.outer_box.right, image.width(), kPageFraction));
  return box.Grown(image.x_dpi() / 100, image.y_dpi() / 100).ClippedTo(image.bounds());
}

Status ScoreTrials(const AttributeStore& store, ImageView image, const Rect& box, const ZoneStatistics& zone,
                   std::string_view truth, TrialScores& scores) {
  // From the zone's median and not from this sample, whose own box only gives the height of the
  // line.
  const int text_height = MulDiv(zone.median_height, image.height(), kPageFraction);
  for (int trial = 0; trial < Count(scores); ++trial) {
    // Cut anew for each trial, because the penalty already acts on the gray image; the method
    // comes into play when the lines are sought.
    const Image gray = CutGrayZone(image, box, {zone.ink, zone.invert, PenaltyOf(trial)});
    TextLineRecord line = MakeFieldLine(zone.field_template, kGenericNetworkIndex, box.height(), text_height);
    YELM_TRY(FindTextLinesInZone(store, gray, MethodOf(trial), true, line).status());
    // Percentages are added, so a short text weighs as much as a long one.
    scores[trial] += ComputeMatchPercent(truth, line).percent;
  }
  return kOk;
}

Status ScoreSample(const AttributeStore& store, MutableImageView image, const Sample& sample,
                   std::span<const ZoneStatistics> zones, std::span<TrialScores> scores) {
  Vector<Rect> boxes;
  // The wider trial boxes are also the ones that the colours are normalized by, unlike in the
  // first pass.
  for (const SampleField& field : sample.fields) boxes.push_back(TrialBox(field.box, zones[field.zone], image));
  YELM_TRY(NormalizeColorChannels(image, boxes, {}, kSampleGainLimit).status());
  for (int zone = 0; zone < Count(zones); ++zone) {
    std::printf("%02d ", zone);
    for (int i = 0; i < Count(boxes); ++i) {
      if (sample.fields[i].zone != zone || !IsReadable(boxes[i])) continue;
      YELM_TRY(ScoreTrials(store, image, boxes[i], zones[zone], sample.fields[i].text, scores[zone]));
    }
  }
  std::putchar('\n');
  return kOk;
}

}  // namespace

Status LearnZoneAppearance(const AttributeStore& store, std::span<Sample> samples, ZoneDescription& description) {
  Vector<ZoneStatistics>& zones = description.zones;
  for (int i = 0; i < Count(samples); ++i) {
    YELM_ASSIGN(const Image image, ReadSampleImage(samples[i], i));
    YELM_TRY(FindFieldInks(image, samples[i]));
  }
  // Has to stand between the passes: it copies the inks that the first has stored in the samples,
  // and the second cuts its gray images by the result.
  for (int zone = 0; zone < Count(zones); ++zone) DescribeInk(PresencesOf(samples, zone), zones[zone]);

  Vector<TrialScores> scores(zones.size());
  for (int i = 0; i < Count(samples); ++i) {
    // Read again, because each pass normalizes the colours over boxes of its own.
    YELM_ASSIGN(const Image image, ReadSampleImage(samples[i], i));
    YELM_TRY(ScoreSample(store, image, samples[i], zones, scores));
  }
  for (int zone = 0; zone < Count(zones); ++zone) {
    // If no trial matches anything, this is trial 0: method 0 with penalty 100.
    const auto best = static_cast<int>(std::ranges::max_element(scores[zone]) - scores[zone].begin());
    zones[zone].binarization_method = MethodOf(best);
    zones[zone].penalty = PenaltyOf(best);
  }
  return kOk;
}

}  // namespace yelm
