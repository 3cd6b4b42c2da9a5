// What each network is shown: glyphs as its callers cut them out of a page, with the right answer.
#pragma once

#include <optional>
#include <string_view>

#include "chance.h"
#include "drawing/fonts.h"
#include "drawing/scanner.h"
#include "examples/words.h"
#include "networks/glyph.h"

namespace yelm::train {

inline constexpr char kNoClass = '\0';

struct Example {
  GlyphGrid glyph{};
  char label = kNoClass;         // every other class should score 0,
  std::string_view excused{};    // except these, which may score anything,
  char second_label = kNoClass;  // and this one, which should score 1 as well
};

// What an example is made from. Examples for testing come from held-out fonts, in ordinary print at 300 dpi.
struct Workshop {
  const FontShelf& fonts;
  std::string_view classes;
  bool testing = false;
  Random random;

  bool Chance(double probability) { return train::Chance(random, probability); }
  const Face& PickFace(const std::string& use) { return fonts.Pick(use, testing, random); }
  // From 7 points at 200 dpi to 14 points at 400.
  Printing TextPrinting() {
    if (testing) return {.em_pixels = random.Uniform(40, 52), .wear = 0.3};
    return {.em_pixels = Chance(0.6) ? random.Uniform(32, 54) : Scale(random, 19, 76)};
  }
};

// Each of these gives nothing when its draw came to nothing; the caller draws again.
using MaybeExample = std::optional<Example>;

MaybeExample GenericCharacter(Workshop& shop);
MaybeExample FamilyCharacter(Workshop& shop);
// The same with OCR-B, for telling its "O" from its "0".
MaybeExample FamilyOrOcrBCharacter(Workshop& shop);
MaybeExample OcrBCharacter(Workshop& shop);
MaybeExample MicrCharacter(Workshop& shop);
MaybeExample CardDigit(Workshop& shop);

MaybeExample MicrCandidate(Workshop& shop);
MaybeExample MrzCandidate(Workshop& shop);
MaybeExample MrzFiller(Workshop& shop);
MaybeExample PrintTypeComponent(Workshop& shop);
MaybeExample OrientedComponent(Workshop& shop, Script script);

inline constexpr std::string_view kMrzAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789<";

// Machine-readable zones and code lines are also photographed, from small to large and at an angle.
inline Printing CodeLinePrinting(Workshop& shop, double em_at_300_dpi) {
  if (shop.testing) return {.em_pixels = em_at_300_dpi, .wear = 0.5, .margin_ems = 0.3};
  return {.em_pixels = em_at_300_dpi * Scale(shop.random, 0.33, 1.5),
          .max_tilt_degrees = 5,
          .max_stretch = 1.16,
          .margin_ems = 0.3};
}
// Out of focus now and then, and stretched further: by perspective, or by a band whose edges follow the tall digits
// and the low fillers.
inline Printing Photographed(Workshop& shop, Printing printing) {
  if (shop.testing) return printing;
  if (shop.Chance(0.5)) printing.max_stretch = 1.35;
  if (printing.em_pixels > 28 && shop.Chance(0.4)) printing.defocus_ems = shop.random.Uniform(0.02, 0.06);
  return printing;
}
inline constexpr double kOcrBEmPixels = 41;
inline constexpr double kMicrEmPixels = 35;

}  // namespace yelm::train
