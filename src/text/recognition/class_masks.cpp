/*
 * Fits the classes of a network to the alphabet of a field. `BuildClassMasks` settles once which
 * classes may answer and which pass their score to a look-alike; `ApplyClassMasks` then uses that
 * on the scores of a cell and ranks them. `AdjustToGroupSet` makes a similar exchange for a single
 * character, without scores.
 */
#include "text/recognition/class_masks.h"

namespace yelm {
namespace {

void AdmitLookAlike(ClassMasks& masks, std::string_view classes, const Alphabet& alphabet, char wanted, char alike) {
  const size_t alike_class = classes.find(alike);
  if (!alphabet.Has(wanted) || alike_class == classes.npos) return;
  masks.AllowedClass.set(alike_class);
  // The bar stands for too many characters to be given to one of them.
  if (Contains(classes, wanted) && !alphabet.Has(alike) && wanted != '|' && alike != '|') {
    // With an alphabet of digits and a network that has both 'O' and '0', the score of 'O' goes to
    // '0'.
    masks.PartnerClass[alike_class] = static_cast<int>(classes.find(wanted));
  }
}

Status FindDefaultClasses(std::string_view classes, ClassMasks& masks) {
  String usable;
  for (int i = 0; i < Count(classes) && usable.size() < 2; ++i) {
    if (masks.AllowedClass[i] && masks.PartnerClass[i] == ClassMasks::kNoPartner) usable += classes[i];
  }
  if (usable.empty()) return kDegenerate;
  masks.first_default = usable.front();
  masks.second_default = usable.back();
  return kOk;
}

}  // namespace

Result<ClassMasks> BuildClassMasks(std::string_view classes, const Alphabet& alphabet) {
  ClassMasks masks;
  masks.PartnerClass.fill(ClassMasks::kNoPartner);
  for (int i = 0; i < Count(classes); ++i) masks.AllowedClass[i] = alphabet.Has(classes[i]);
  for (int i = 0; i < Count(ConfusionPairs); ++i) {
    AdmitLookAlike(masks, classes, alphabet, ConfusionPairs[i], ConfusionPairs[i ^ 1]);
  }
  YELM_TRY(FindDefaultClasses(classes, masks));
  return masks;
}

void ApplyClassMasks(CharacterCell& cell, const ClassMasks& masks) {
  const std::span<double> scores = cell.Scores.scores();
  for (int i = 0; i < Count(scores); ++i) {
    const int partner = masks.PartnerClass[i];
    // A partner is in the alphabet and so has no partner itself, which makes the order of the
    // classes irrelevant. It takes the higher score, not the sum: 0.3 and 0.6 give 0.6.
    if (partner != ClassMasks::kNoPartner) scores[partner] = std::max(scores[partner], scores[i]);
    if (partner != ClassMasks::kNoPartner || !masks.AllowedClass[i]) scores[i] = 0;
  }
  cell.Rank();
  if (cell.BestScore == 0) {
    // `BestScore` stays 0, so this fallback can still be told from a scored reading.
    cell.Best = masks.first_default;
    cell.Second = masks.second_default;
  }
}

char AdjustToGroupSet(const Alphabet& alphabet, char character) {
  if (alphabet.Has(character)) return character;
  for (const std::string_view pairs : {ConfusionPairs, std::string_view(")?")}) {
    for (int i = 0; i < Count(pairs); ++i) {
      if (pairs[i] == character && alphabet.Has(pairs[i ^ 1])) return pairs[i ^ 1];
    }
  }
  return character;
}

}  // namespace yelm
