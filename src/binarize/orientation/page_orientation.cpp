/*
 * Finds which way up a page lies by letting networks vote on its character-like components. The
 * image is first masked to the page unless the outline reaches the image's corners. Votes are
 * collected for the likelier shade of print and, depending on the settings and the first answer,
 * for the opposite one too. The winning direction's share of the votes becomes the confidence,
 * where 0 lets another face's result step in.
 */
#include "binarize/orientation/page_orientation.h"

#include <numeric>

#include "binarize/orientation/character_components.h"
#include "binarize/orientation/orientation_votes.h"
#include "core/arithmetic.h"
#include "imaging/best_score.h"
#include "imaging/bitonal/black_counts.h"
#include "imaging/geometry/tetragon.h"

namespace yelm {
namespace {

// Also whitens the ragged edge of the paper: the bytes in which the sides lie, and two more.
Image MaskedToPage(ImageView image, const Tetragon& outline) {
  constexpr int kEdgeBytes = 2;
  Image masked = CopyImageRecord(image);
  const int last_column = image.width() - 1;
  for (int y = 0; y < image.height(); ++y) {
    const Span span = GetTetragonRowSpan(outline, y);
    const bool missed = span.first > image.width() || span.last < 0;
    // Works in whole bytes of eight pixels: a left side at pixel 100 lies in byte 12, so bytes 12
    // to 14 go white too and 15 is the first one kept.
    const Span kept = missed ? Span{}
                             : Span{std::clamp(span.first, 0, last_column) / 8 + kEdgeBytes + 1,
                                    std::min(span.last, last_column) / 8 - kEdgeBytes - 1};
    // Leaves a row as it is where the page is too narrow to keep a byte. With a left side at pixel
    // 790 of 800, the first fill would write 101 bytes into a row of 100.
    if (kept.empty() && !missed) continue;
    std::fill_n(masked.row(y), kept.first, kWhite);
    std::fill(masked.row(y) + kept.last + 1, masked.row(y) + image.row_bytes(), kWhite);
  }
  return masked;
}

// Light print is likelier when most of the image, less a rim, is black.
Shade LikelierShade(ImageView image, const OrientationSettings& settings) {
  constexpr int kRim = 16;
  constexpr int kRowAlignment = 32;
  if (settings.Invert_Image || (settings.Always_Try_Both_Polarities && !settings.Try_Other_Polarity))
    return Shade::kDark;
  const int padded_width = DivideRoundingUp(image.width(), kRowAlignment) * kRowAlignment;
  const Rect middle = BoundsOf({padded_width, image.height()}).Grown(-kRim, -kRim);
  return CountBlackPixelsInBox(image, middle) > middle.area() / 2 ? Shade::kLight : Shade::kDark;
}

Result<OrientationVotes> CollectOrientationVotes(ImageView image, Shade shade, const OrientationSettings& settings) {
  YELM_ASSIGN(const ComponentSet components, FindComponents(image, {.shade = shade}));
  YELM_ASSIGN(CharacterSampler sampler, CharacterSampler::Create(image, settings, components));
  OrientationVotes votes{};
  for (int most_votes = 0; most_votes < settings.Speed_Accuracy && sampler.Next();) {
    for (const int slot : sampler.slots()) {
      const ScoreRanking ranking = FindBestAndSecondScore(sampler.ScoresOf(slot));
      // Unlike TestCharacterComponent, this makes no allowance for letters that look the same
      // upside down, since they cannot tell up from down.
      if (TruncToInt(100 * ranking.margin) < settings.networks[slot].Confidence_Thr) continue;
      ++votes[slot][ranking.best];
      most_votes = std::max(most_votes, std::accumulate(votes[slot].begin(), votes[slot].end(), 0));
    }
  }
  return votes;
}

Result<OrientationDecision> DecideByBothShades(ImageView image, Shade first_shade,
                                               const OrientationSettings& settings) {
  YELM_ASSIGN(OrientationVotes votes, CollectOrientationVotes(image, first_shade, settings));
  const OrientationDecision first = ChooseOrientationNetwork(votes, settings);
  const bool convincing = first.accepted && first.winning_votes() >= settings.Min_Comp_Count;
  if (!settings.Always_Try_Both_Polarities && (convincing || !settings.Try_Other_Polarity)) return first;

  YELM_ASSIGN(const OrientationVotes more_votes, CollectOrientationVotes(image, Opposite(first_shade), settings));
  const OrientationDecision second = ChooseOrientationNetwork(more_votes, settings);
  // If just one shade is accepted it wins, however many votes the other has.
  if (first.accepted != second.accepted) return first.accepted ? first : second;
  // Otherwise the votes are pooled network by network: with a Min_Acceptance_Count of 10, 6 and 7
  // votes for one direction fall short alone but make 13 together.
  for (int slot = 0; slot < kNetworkSlots; ++slot) {
    for (int direction = 0; direction < 4; ++direction) votes[slot][direction] += more_votes[slot][direction];
  }
  return ChooseOrientationNetwork(votes, settings);
}

}  // namespace

Result<OrientationResult> DetectSideOrientation(ImageView image, const Tetragon& outline,
                                                const OrientationSettings& settings) {
  if (!image.is_bitonal()) return kInvalidParameter;
  const Image masked = ReachesImageCorners(outline, image.size()) ? Image() : MaskedToPage(image, outline);
  // The shade is judged on the unmasked image, as the white that masking adds would lower the
  // count of black.
  YELM_ASSIGN(const OrientationDecision decision,
              DecideByBothShades(masked.empty() ? image : ImageView(masked), LikelierShade(image, settings), settings));
  // Without votes the share below would divide by zero. 18 winning votes out of 24 give a
  // confidence of 75.
  const bool confident = (decision.accepted || settings.Force_Orientation_Decision) && decision.all_votes() > 0;
  return OrientationResult{TurnOf(decision.direction),
                           confident ? MulDiv(decision.winning_votes(), 100, decision.all_votes()) : 0};
}

OrientationResult WithOtherFace(const OrientationResult& own, const OrientationResult& other) {
  // Even a low confidence of its own keeps a face's result: 5 is not replaced by the other's 95.
  return own.confidence == 0 && other.confidence > 0 ? OrientationResult{Inverse(other.code), other.confidence} : own;
}

}  // namespace yelm
