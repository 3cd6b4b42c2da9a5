/*
 * Thresholds a grey zone at twenty levels, reads each result and links equal characters at
 * neighbouring thresholds into tracks. The tracks give each character a joint score, by which the
 * readings are merged from the highest threshold down. Each surviving character is then drawn from
 * the grey image at a good threshold of its own track, close to the average of all.
 */
#include "zones/fields/threshold_voting.h"

#include <cstdlib>

#include "imaging/color/conversions.h"
#include "zones/fields/zone_characters.h"
#include "zones/fields/zone_reading.h"

namespace yelm {
namespace {

constexpr int kThresholdCount = 20;
constexpr int kThresholdStep = 6;  // grey levels
constexpr double kVoteWeight = 0.01;
constexpr double kNearlyBest = 0.9;
constexpr double kSureScore = 0.5;

// One character as it is read, always the same, at neighbouring thresholds from the highest down.
struct Track {
  ZoneCharacters readings;
  int chosen_threshold = 0;

  double best_score() const { return std::ranges::max(readings, {}, &ZoneCharacter::score).score; }
  // A track has one reading for each threshold without gaps, highest first, so the difference is
  // the index: with 15 in front, 12 is at 3.
  const ZoneCharacter& At(int threshold) const { return readings[readings.front().threshold - threshold]; }
};

using Readings = std::array<ZoneCharacters, kThresholdCount>;

Vector<Track> BuildTracks(Readings& readings) {
  Vector<Track> tracks;
  for (int threshold = kThresholdCount - 1; threshold >= 0; --threshold) {
    for (ZoneCharacter& character : readings[threshold]) {
      // A character that the threshold above has not linked starts a track. All of them need one
      // before the linking below hands tracks on.
      if (character.track == ZoneCharacter::kNoTrack) {
        character.track = Count(tracks);
        tracks.emplace_back();
      }
      tracks[character.track].readings.push_back(character);
    }
    if (threshold > 0) LinkCharactersAcrossThresholds(readings[threshold], readings[threshold - 1]);
  }
  return tracks;
}

// The middle of a track is farthest from where the character breaks up and from where it runs into its neighbours.
int MiddleGoodThreshold(const Track& track) {
  // For readings from 15 down to 10 the middle is 12. If that one is poor and 13 and 11 are
  // equally near and good, 11 is chosen, because a later reading wins a tie. Should no score be
  // above 0, none passes and the highest threshold stays.
  const int middle = (track.readings.front().threshold + track.readings.back().threshold) / 2;
  const double good_score = kNearlyBest * track.best_score();
  int chosen = track.readings.front().threshold;
  int least_distance = kThresholdCount;
  for (const ZoneCharacter& reading : track.readings) {
    const int distance = std::abs(reading.threshold - middle);
    if (reading.score <= good_score || distance > least_distance) continue;
    least_distance = distance;
    chosen = reading.threshold;
  }
  return chosen;
}

void VoteInTracks(Vector<Track>& tracks, Readings& readings) {
  for (Track& track : tracks) track.chosen_threshold = MiddleGoodThreshold(track);
  for (ZoneCharacters& characters : readings) {
    for (ZoneCharacter& character : characters) {
      const Track& track = tracks[character.track];
      const auto votes =
          std::ranges::count_if(track.readings, [](const auto& one) { return one.score > kCredibleScore; });
      // The best score decides and the votes add a little: 0.8 with 12 credible readings makes
      // 0.92. The merge compares these scores, so the voting has to come first.
      character.working_score = track.best_score() + kVoteWeight * static_cast<double>(votes);
    }
  }
}

// Characters from similar thresholds have similar strokes.
const ZoneCharacter& GoodReadingNearest(const Track& track, int threshold) {
  // A best score of 0.8 asks for more than 0.5 here, not 0.72, so that more thresholds near the
  // wanted one qualify. Without a nearer one the track's own choice stands.
  const double good_score = std::min(kNearlyBest * track.best_score(), kSureScore);
  int chosen = track.chosen_threshold;
  for (const ZoneCharacter& reading : track.readings) {
    const bool nearer = std::abs(reading.threshold - threshold) < std::abs(chosen - threshold);
    if (nearer && reading.score > good_score) chosen = reading.threshold;
  }
  return track.At(chosen);
}

int LevelOf(int threshold) { return kThresholdStep * threshold + 1; }

void DrawCharacter(ImageView gray, const ZoneCharacter& character, MutableImageView bitonal) {
  const Rect box = character.box.ClippedTo(gray.bounds());
  for (int y = box.top; y <= box.bottom; ++y) {
    for (int x = box.left; x <= box.right; ++x) {
      if (gray.row(y)[x] < LevelOf(character.threshold)) SetBlack(bitonal.row(y), x);
    }
  }
}

}  // namespace

Result<Image> ComposeZoneByThresholdVoting(ImageView gray, const TextLineRecord& line) {
  Readings readings;
  for (int threshold = kThresholdCount - 1; threshold >= 0; --threshold) {
    // Reading overwrites the record, so every threshold starts from a fresh copy of the caller's
    // line.
    TextLineRecord reading = line;
    YELM_TRY(RecognizeZoneLine(ThresholdImage(gray, LevelOf(threshold)), reading));
    readings[threshold] = CollectLineCharacters(reading, threshold);
  }
  Vector<Track> tracks = BuildTracks(readings);
  VoteInTracks(tracks, readings);
  ZoneCharacters composed = readings.back();
  for (int threshold = kThresholdCount - 2; threshold >= 0; --threshold) {
    MergeThresholdCharacters(readings[threshold], composed);
  }

  int threshold_sum = 0;
  // Without characters neither loop runs, so nothing is divided by zero and the image stays white.
  for (const ZoneCharacter& character : composed) threshold_sum += tracks[character.track].chosen_threshold;
  Image bitonal(gray.size(), PixelFormat::kBitonal, gray.resolution(), kWhite);
  for (const ZoneCharacter& character : composed) {
    DrawCharacter(gray, GoodReadingNearest(tracks[character.track], threshold_sum / Count(composed)), bitonal);
  }
  return bitonal;
}

}  // namespace yelm
