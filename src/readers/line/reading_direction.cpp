/*
 * Decides which way a line reads by classifying its glyphs both as levelled and turned by half a
 * circle. Each member is cut out of the page with its surroundings, levelled, thresholded again
 * and reduced to the component at its centre. The lead of the best class over the second is then
 * added to the votes for each of the two ways. The votes belong to the caller, so several lines
 * can add to one decision.
 */
#include "readers/line/reading_direction.h"

#include <cmath>

#include "core/text.h"
#include "imaging/color/conversions.h"
#include "imaging/turning/quarter_turns.h"
#include "networks/candidates.h"
#include "pagegeom/rotation/fixed_point_rotation.h"

namespace yelm {
namespace {

constexpr Resolution kCanvasResolution{64, 64};
constexpr GrayWeights kDarknessWeights{1, 4, 1};  // those by which the candidates were found

// The clockwise turn that makes the line level.
double LevellingDegrees(const CodeLine& line) {
  // A horizontal line of slope 0.1 falls to the right and needs about -5.7 degrees; a vertical one
  // of slope 0 needs 90.
  const double degrees = -std::atan(line.slope) * 180 / kPi;
  return line.axis == Axis::kHorizontal ? degrees : 90 - degrees;
}

uint8_t GrayAt(ImageView page, int x, int y) {
  if (page.is_bitonal()) return IsBlack(page.row(y), x) ? kBlack : kWhite;
  return page.is_gray() ? page.row(y)[x] : kDarknessWeights.GrayOf(page.pixel(x, y));
}

// The box in the middle of a canvas of twice its size, turned about its centre.
Image LevelledSurroundings(ImageView page, const Rect& box, double degrees) {
  Image canvas({2 * box.width(), 2 * box.height()}, PixelFormat::kGray, kCanvasResolution, kWhite);
  const Rect around = box.Grown(box.width() / 2, box.height() / 2);
  // Clipping keeps the reads inside the page; canvas pixels beyond its edges stay white, like
  // paper.
  const Rect copied = Rect{around.left, around.top, around.right - 1, around.bottom - 1}.ClippedTo(page.bounds());
  for (int y = copied.top; y <= copied.bottom; ++y) {
    for (int x = copied.left; x <= copied.right; ++x) canvas.row(y - around.top)[x - around.left] = GrayAt(page, x, y);
  }
  Image levelled = CreateImageLike(canvas, kWhite);
  const Point centre = ToPoint({box.width(), box.height()});
  RotateImageFixedPoint(
      canvas, levelled,
      {.degrees = degrees, .source_anchor = centre, .target_anchor = centre, .fill = {kWhite, kWhite, kWhite}});
  return levelled;
}

Result<double> LeadOf(ImageView image, const Rect& box, const CharacterSet& characters) {
  YELM_ASSIGN(const ClassScores scores, ClassifyCharacter(image, box, characters.slot, kGlyphAlone));
  return ReadingWithin(scores, characters).margin();
}

Status VoteBothWays(ImageView image, const Rect& box, const CharacterSet& characters, DirectionVotes& votes) {
  const Rect all = image.bounds();
  // Half a turn mirrors both coordinates: in an image with columns 0 to 99, a box over columns 20
  // to 39 moves to 60 to 79.
  const Rect turned_box{all.right - box.right, all.bottom - box.bottom, all.right - box.left, all.bottom - box.top};
  YELM_ASSIGN(const double upright, LeadOf(image, box, characters));
  YELM_ASSIGN(const double turned, LeadOf(RotateImage180(image), turned_box, characters));
  // Both ways are classified before either sum changes, so a failure never leaves a vote for one
  // way alone.
  votes.upright += upright;
  votes.turned += turned;
  return kOk;
}

Status VoteOnGlyph(ImageView page, const CandidateBox& member, double degrees, const CharacterSet& characters,
                   DirectionVotes& votes) {
  const Image gray = LevelledSurroundings(page, member.box, degrees);
  const Image bitonal = ThresholdImage(gray, member.threshold + 1);
  YELM_ASSIGN(const ComponentSet components, FindComponents(bitonal));
  // The surroundings can hold pieces of neighbouring characters, so the glyph is the first
  // component whose box covers the canvas centre. A member without one casts no vote and is no
  // error.
  const auto glyph = std::ranges::find_if(components, [&](const Component& component) {
    return component.box.Contains(bitonal.width() / 2, bitonal.height() / 2);
  });
  if (glyph == components.end()) return kOk;
  // A small glyph of a gray or colour page is enlarged from the gray image instead of the bitonal
  // one, and then fills the image that is classified.
  if (page.is_bitonal() || !IsSmallGlyph(glyph->box)) return VoteBothWays(bitonal, glyph->box, characters, votes);
  YELM_ASSIGN(const Image enlarged, ExtractGlyphImage(gray, glyph->box, member.threshold));
  return VoteBothWays(enlarged, enlarged.bounds(), characters, votes);
}

}  // namespace

CharacterReading ReadingWithin(const ClassScores& scores, const CharacterSet& characters) {
  if (characters.alphabet.empty()) return ReadingOf(scores);
  std::array<char, kMaxClasses> kept{};
  ClassScores allowed;
  int count = 0;
  for (int i = 0; i < Count(scores.classes); ++i) {
    // Classes are left out rather than scored 0, and the rest keep their order, which settles
    // ties: "0A1B" within "01" leaves the first and third scores.
    if (!Contains(characters.alphabet, scores.classes[i])) continue;
    kept[count] = scores.classes[i];
    allowed.values[count++] = scores.values[i];
  }
  // This is only a view of the local array, which must outlive the call below.
  allowed.classes = std::string_view(kept.data(), count);
  return ReadingOf(allowed);
}

Result<LineOrientationCode> ClassifyLineGlyphs(ImageView page, const CharacterSet& characters, const CodeLine& line,
                                               const CandidateBoxes& members, DirectionVotes& votes) {
  using enum LineOrientationCode;
  const double degrees = LevellingDegrees(line);
  for (const CandidateBox& member : members) YELM_TRY(VoteOnGlyph(page, member, degrees, characters, votes));
  const bool level = std::abs(degrees) < 45;
  // If a vertical line's glyphs look upright after the clockwise turn of about 90 degrees, the
  // line runs upwards in the page; if not, downwards.
  if (votes.upright > votes.turned) return level ? kUpright : kUpwards;
  return level ? kUpsideDown : kDownwards;
}

}  // namespace yelm
