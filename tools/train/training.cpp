/*
 * Turns a recipe into a network, a score or a picture. Training draws examples, converts them to
 * features and hands them to Learn; assessing gives whole glyphs to the library's evaluator and
 * tallies its readings; drawing lays the glyphs out on a sheet. All three take examples from a
 * Workshop, whose random numbers move on with use, so the order of the calls is part of the
 * result.
 */
#include "training.h"

#include <map>
#include <stdexcept>

#include "core/arithmetic.h"
#include "core/text.h"
#include "networks/classifier.h"

namespace yelm::train {
namespace {

constexpr int kTestExamples = 40000;
// The margin from which Tally counts a reading as sure, right or wrong.
constexpr double kSureMargin = 0.6;

// Each network has numbers of its own, whichever others are trained beside it.
Workshop OpenWorkshop(const Recipe& recipe, const Setup& setup, bool testing) {
  // Three fields side by side: the name's checksum in the low 32 bits, the testing flag in bit 32,
  // and the low 31 bits of the seed above it. Training and testing thus start from different
  // numbers under the same seed.
  const uint64_t seed = setup.seed << 33 | uint64_t{testing} << 32 | ComputeCrc32(AsBytes(recipe.name));
  return {setup.fonts, recipe.classes, testing, Random(Random(seed).Next())};
}

// A maker may come back with nothing, and is asked again until it delivers, so it must succeed
// sooner or later.
Example NextExample(const ExampleMaker& make_example, Workshop& shop) {
  while (true) {
    if (const MaybeExample example = make_example(shop)) return *example;
  }
}

Sample ToSample(const Example& example, Workshop& shop, const RecognitionNetwork& preprocessing) {
  // Shift 0 gets 15 % outright besides its part in the even draw: with five shifts, 0.15 + 0.85 /
  // 5 = 0.32.
  const GlyphGrid shifted = ShiftGlyph(example.glyph, shop.Chance(0.15) ? 0 : shop.random.Below(kFiveShifts.count));
  Sample sample{ExtractFeatures(shifted, preprocessing)};
  for (int i = 0; i < Count(shop.classes); ++i) {
    // Both labels are wanted where an example has two. A label outside the classes leaves nothing
    // wanted.
    sample.wanted[i] = shop.classes[i] == example.label || shop.classes[i] == example.second_label;
    sample.excused[i] = Contains(example.excused, shop.classes[i]);
  }
  return sample;
}

// The evaluator's variants must suit the way the network learned: where a turn changes the class,
// the scores have to move along with the glyph.
Variants VariantsOf(Turning turning) {
  if (turning == Turning::kAdvancesClass) return {Variants::Kind::kTurnsAndScores, 2};
  return turning == Turning::kKeepsClass ? kFourTurns : kFiveShifts;
}

// Keeps strangers, which belong to no class, apart from labelled examples, so that they do not
// enter the share of right readings.
class Tally {
 public:
  void Add(const Example& example, const CharacterReading& reading) {
    const bool sure = reading.margin() >= kSureMargin;
    if (example.label == kNoClass) {
      ++strangers_;
      // Adds 1 only for a sure reading; taking a stranger for one of its excused classes is no
      // false alarm.
      false_alarms_ += sure && !Contains(example.excused, reading.best);
      return;
    }
    ++labelled_;
    const bool right = reading.best == example.label || reading.best == example.second_label;
    right_ += right;
    (right ? sure_and_right_ : sure_and_wrong_) += sure;
    // The key is a string of two characters, the true label and then the reading, which Report
    // takes apart again.
    if (!right) ++confusions_[{example.label, reading.best}];
  }

  // Needs at least one labelled example, as it divides by their number.
  double percent_right() const { return 100.0 * right_ / labelled_; }

  std::string Report() const {
    std::string report(Format("right %.2f %%, sure and right %.2f %%, sure and wrong %.2f %%", percent_right(),
                              100.0 * sure_and_right_ / labelled_, 100.0 * sure_and_wrong_ / labelled_));
    if (strangers_ > 0) report += Format(", sure of a stranger %.2f %%", 100.0 * false_alarms_ / strangers_);
    // Turns the map round to sort by count, highest first; pairs with equal counts stay in
    // alphabetical order.
    std::multimap<int, std::string, std::greater<>> commonest;
    for (const auto& [pair, count] : confusions_) commonest.emplace(count, pair);
    report += ";";
    for (int shown = 0; const auto& [count, pair] : commonest) {
      // Prints the eight commonest at most. "O>0 12" means that O was read as 0 twelve times.
      if (++shown <= 8) report += Format(" %c>%c %d", pair[0], pair[1], count);
    }
    return report;
  }

 private:
  int labelled_ = 0;
  int right_ = 0;
  int sure_and_right_ = 0;
  int sure_and_wrong_ = 0;
  int strangers_ = 0;
  int false_alarms_ = 0;
  std::map<std::string, int> confusions_;
};

}  // namespace

Blob TrainNetwork(const Recipe& recipe, const Setup& setup) {
  Workshop shop = OpenWorkshop(recipe, setup, false);
  // 400 thousand examples at an effort of 0.5 make 200,000 samples. The lower bound leaves one
  // sample even for a tiny effort.
  std::vector<Sample> samples(std::max(1, RoundToInt(1000 * recipe.thousand_examples * setup.effort)));
  for (Sample& sample : samples) sample = ToSample(NextExample(recipe.make_example, shop), shop, setup.preprocessing);
  // The curriculum only views the recipe's classes, so the recipe must outlive the call. The seed
  // is drawn after all samples have taken their numbers.
  return Learn(samples, {.classes = recipe.classes,
                         .has_wide_layer = recipe.has_wide_layer,
                         .turning = recipe.turning,
                         .presentations = int64_t{recipe.passes} * Count(samples),
                         .seed = shop.random.Next()});
}

Assessment AssessNetwork(const Blob& blob, const Recipe& recipe, const Setup& setup) {
  const Result<RecognitionNetwork> network = LoadRecognitionNetwork(blob);
  if (!network.ok()) throw std::runtime_error("the library refuses the blob of " + recipe.name);
  // Preprocessing takes place 0 and the network place 1, the number given to EvaluateNetwork
  // below.
  const auto table = std::make_unique<NetworkTable>(NetworkTable{setup.preprocessing, *network});

  const auto tally_of = [&](const ExampleMaker& make_example, std::string_view alphabet) {
    // Opened afresh for each tally, so the second does not depend on how many numbers the first
    // used up.
    Workshop shop = OpenWorkshop(recipe, setup, true);
    Tally tally;
    // The full count applies from an effort of 0.25; at 0.125 it is 20,000.
    for (int i = 0; i < kTestExamples * std::min(1.0, 4 * setup.effort); ++i) {
      const Example example = NextExample(make_example, shop);
      ClassScores scores = EvaluateNetwork(example.glyph, *table, 1, VariantsOf(recipe.turning));
      RestrictToAlphabet(scores, alphabet);
      tally.Add(example, ReadingOf(scores));
    }
    return tally;
  };
  const Tally tally = tally_of(recipe.make_example, "");
  Assessment assessment{tally.percent_right(), tally.Report()};
  // Goes into the report only: percent_right, and with it --require, rests on the recipe's own
  // examples.
  if (recipe.reads_ocr_b) assessment.report += "\n  on OCR-B: " + tally_of(OcrBCharacter, kMrzAlphabet).Report();
  return assessment;
}

Blob DrawExamples(const Recipe& recipe, const Setup& setup) {
  constexpr Size kExamples = {40, 10};
  constexpr int kWidth = kExamples.width * kGridSide;
  const String header = Format("P5 %d %d 255\n", kWidth, kExamples.height * kGridSide);
  Blob sheet(header.begin(), header.end());
  // Counts on a glyph taking one byte per cell, as the sheet has one byte per pixel.
  sheet.resize(header.size() + kExamples.width * kExamples.height * sizeof(GlyphGrid));
  Workshop shop = OpenWorkshop(recipe, setup, false);
  for (int i = 0; i < kExamples.width * kExamples.height; ++i) {
    const Example example = NextExample(recipe.make_example, shop);
    // Grey paper marks strangers and the detectors' G examples, so that they stand out on the
    // sheet.
    const int paper = example.label == kNoClass || (example.label == 'G' && recipe.classes == "MG") ? 190 : 255;
    // Example 41 goes to row 1, column 1: kGridSide full pixel rows down and kGridSide pixels in.
    uint8_t* corner = &sheet[header.size() + (i / kExamples.width * kWidth + i % kExamples.width) * kGridSide];
    for (int y = 0; y < kGridSide; ++y) {
      // Glyphs are stored by column with y counting upwards, while the image runs from the top
      // down, hence the flipped row. Ink darkens the paper, and clamping keeps 190 - 255 at black
      // instead of wrapping round.
      for (int x = 0; x < kGridSide; ++x)
        corner[y * kWidth + x] = ClampToByte(paper - example.glyph[x][kGridSide - 1 - y]);
    }
  }
  return sheet;
}

}  // namespace yelm::train
