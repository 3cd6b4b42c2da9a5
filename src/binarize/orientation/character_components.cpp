/*
 * Picks the components of a bitonal page that could be letters and has the orientation networks
 * score each in four directions. Next() walks the components in a scattered order, drops those
 * with the wrong size, a stroke's form or too many crossings, and holds the scores of the one it
 * stops at until the following call. FindCharacterComponents runs this loop and paints what a
 * network recognises into a mask.
 */
#include "binarize/orientation/character_components.h"

#include "core/arithmetic.h"
#include "imaging/best_score.h"
#include "imaging/bitonal/run_painting.h"
#include "networks/network_tables.h"

namespace yelm {
namespace {

constexpr Status kNoVotesWanted{-20};

enum class Shape { kNoCharacter, kSimple, kComplex };

bool HasCharacterSize(const Component& component, ImageView image, const CharacterShapeSettings& limits) {
  // The limits are lengths at 200 dpi, and an area is scaled twice: at 400 dpi a Min_Pixels of 10
  // becomes 20, then 40.
  const auto scaled = [&](int length) { return MulDiv(length, image.x_dpi(), 200); };
  const int shorter = std::min(component.width(), component.height());
  const int longer = std::max(component.width(), component.height());
  const int64_t blackness = int64_t{component.pixelCount} * 100 / component.box.area();
  return component.pixelCount >= scaled(scaled(limits.Min_Pixels)) && shorter >= scaled(limits.Min_Width_Height) &&
         static_cast<double>(longer) / shorter <= limits.Max_WH_HW_Ratio &&
         longer <= std::max(image.width(), image.height()) / limits.Max_Comp_Page_Ratio &&
         blackness < limits.Max_Blackness_Perc && blackness > limits.Min_Blackness_Perc;
}

bool IsStroke(const Component& component, const CharacterShapeSettings& limits) {
  const PrincipalAxis axis = ComputeComponentOrientation(component);
  // Folds the angle into a quarter turn and takes its distance from 45 degrees; adding 360 keeps
  // the remainder from going negative. For -45 this is 315 % 90 - 45 = 0, for 10 it is 35.
  const bool diagonal = std::abs((TruncToInt(axis.degrees) + 360) % 90 - 45) < limits.Thr_Angle_Dev_45;
  return axis.moment_ratio < limits.Aspect_Ratio_Kill || (axis.moment_ratio < limits.Aspect_Ratio_Allow && diagonal);
}

Shape ShapeOf(const Component& component, ImageView image, const CharacterShapeSettings& limits) {
  if (!HasCharacterSize(component, image, limits) || IsStroke(component, limits)) return Shape::kNoCharacter;
  const ComponentCrossings crossings = CountComponentCrossings(component, image);
  // More than a third of the rows or of the columns must exceed the limit: at a height of 30 that
  // takes 11 rows.
  const auto often_above = [&](int limit) {
    return crossings.RowsAbove(limit) > component.height() / 3 || crossings.ColumnsAbove(limit) > component.width() / 3;
  };
  if (often_above(limits.Max_Transitions_Complex)) return Shape::kNoCharacter;
  return often_above(limits.Max_Transitions_Simple) ? Shape::kComplex : Shape::kSimple;
}

// Without the parts of its neighbours that reach into its box.
GlyphGrid GlyphOf(const Component& component) {
  Image alone(component.box.size(), PixelFormat::kBitonal, {}, kWhite);
  PaintRunsBlack(component, alone, {component.box.left, component.box.top});
  return NormalizeBitonalGlyph(alone, alone.bounds());
}

// A stride that shares no factor with the count reaches every component once.
int ScatteringStride(int count) {
  // With 10 components, a stride of 997 visits 0, 7, 4, 1, 8 and so on. A count of 0 is divisible
  // by every prime and gets 1, which Next() then never uses.
  for (const int prime : {997, 991, 983}) {
    if (count % prime != 0) return prime;
  }
  return 1;
}

// A letter like "N" or "s" looks the same upside down, but still not lying on its side.
bool TestCharacterComponent(std::span<const double> scores, int threshold) {
  const ScoreRanking ranking = FindBestAndSecondScore(scores);
  const double sideways = std::max(scores[(ranking.best + 1) % 4], scores[(ranking.best + 3) % 4]);
  // Half the threshold is enough against the sideways directions. With a threshold of 40 and
  // scores of 0.80, 0.50, 0.75 and 0.10, the lead of 0.05 over upside down is too small, but the
  // 0.30 over sideways passes.
  const int half_threshold = threshold / 2;
  return 100 * ranking.margin >= threshold || (scores[ranking.best] - sideways) * 100 >= half_threshold;
}

}  // namespace

Vector<int> EnabledSlots(const OrientationSettings& settings) {
  Vector<int> slots;
  // Slot 0 is left out, as it stands for no network in an OrientationDecision.
  for (int slot = 1; slot < kNetworkSlots; ++slot) {
    if ((settings.Enabled_Networks & SlotBit(slot)) != 0) slots.push_back(slot);
  }
  return slots;
}

Result<CharacterSampler> CharacterSampler::Create(ImageView image, const OrientationSettings& settings,
                                                  const ComponentSet& components) {
  // Also ends FindCharacterComponents, which does not otherwise read this setting, before any
  // network is loaded.
  if (settings.Speed_Accuracy < 1) return kNoVotesWanted;
  Vector<UserNetworkFile> files;
  for (const int slot : EnabledSlots(settings)) {
    const OrientationNetworkSettings& network = settings.networks[slot];
    if (slot >= kFirstUserSlot) files.push_back({slot, network.User_Filename.c_str(), network.User_Complex});
  }
  YELM_ASSIGN(const NetworkTable* networks, PrepareOrientationNetworks(files));
  return CharacterSampler(image, settings, components, *networks);
}

CharacterSampler::CharacterSampler(ImageView image, const OrientationSettings& settings, const ComponentSet& components,
                                   const NetworkTable& networks)
    : image_(image),
      settings_(settings),
      components_(components),
      networks_(networks),
      slots_(EnabledSlots(settings)),
      stride_(ScatteringStride(Count(components))) {}

bool CharacterSampler::Next() {
  while (visited_ < Count(components_)) {
    // Widened before multiplying, since 3 million times 997 no longer fits an int. Rejected
    // components advance visited_ as well, so none is offered twice.
    component_ = &components_[int64_t{visited_++} * stride_ % Count(components_)];
    const Shape shape = ShapeOf(*component_, image_, settings_.shape);
    if (shape == Shape::kNoCharacter) continue;
    const Variants turns{Variants::Kind::kTurnsAndScores, settings_.Num_Act_To_Avg};
    scores_ =
        EvaluateNetworks(GlyphOf(*component_), networks_, settings_.Enabled_Networks, turns, shape == Shape::kComplex);
    return true;
  }
  return false;
}

Result<int> FindCharacterComponents(ImageView image, const OrientationSettings& settings,
                                    const ComponentSet& components, int wanted, MutableImageView mask) {
  YELM_ASSIGN(CharacterSampler sampler, CharacterSampler::Create(image, settings, components));
  const auto recognises = [&](int slot) {
    return TestCharacterComponent(sampler.ScoresOf(slot), settings.networks[slot].Confidence_Thr);
  };
  int found = 0;
  while (found < wanted && sampler.Next()) {
    // One network's approval is enough; with no slot enabled nothing is painted.
    if (std::none_of(sampler.slots().begin(), sampler.slots().end(), recognises)) continue;
    PaintRunsBlack(sampler.component(), mask);
    ++found;
  }
  return found;
}

}  // namespace yelm
