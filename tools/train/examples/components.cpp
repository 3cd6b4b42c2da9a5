// Examples for the networks that judge connected components.
#include "core/arithmetic.h"
#include "core/text.h"
#include "drawing/figures.h"
#include "examples/examples.h"
#include "imaging/bitonal/run_painting.h"
#include "imaging/turning/quarter_turns.h"
#include "networks/candidates.h"

namespace yelm::train {
namespace {

// The shape tests of the callers, for a component that is alone on a small image.
constexpr CharacterShapeLimits kCandidateShape{.min_side = 7, .size_divisor = 1};
constexpr CharacterShapeLimits kSimpleShape{.min_side = 9, .size_divisor = 1, .thin_ratio = 0.2};
constexpr CharacterShapeLimits kComplexShape{.crossing_limit = 6, .min_side = 9, .size_divisor = 1, .thin_ratio = 0.2};
constexpr CharacterShapeLimits kPrintTypeShape{.crossing_limit = INT_MAX,
                                               .min_side = 3,
                                               .max_fill = 90,
                                               .min_fill = 1,
                                               .size_divisor = 1,
                                               .angle_tolerance = 0,
                                               .max_aspect = 30,
                                               .min_ratio = 0};
constexpr double kMaxWholeAspect = 5;  // longer components are judged in square windows

// One of the image's components that pass the limits, and fill at least `min_share` of the height of its ink.
MaybeExample AnyComponent(Workshop& shop, ImageView image, const CharacterShapeLimits& limits, char label,
                          double min_share = 0) {
  ComponentSet components = *FindComponents(image);
  const double min_height = min_share > 0 ? min_share * InkBox(image, image.bounds()).height() : 0;
  std::erase_if(components, [&](const Component& component) {
    return component.height() < min_height || !IsCharacterComponent(image, component, limits);
  });
  if (components.empty()) return std::nullopt;
  const Component& component = Pick(shop.random, components);
  Image alone(component.box.size(), PixelFormat::kBitonal, image.resolution(), kWhite);
  PaintRunsBlack(component, alone, {component.box.left, component.box.top});

  Rect window = alone.bounds();
  if (alone.width() > kMaxWholeAspect * alone.height()) {
    window.left = shop.random.Below(alone.width() - alone.height());
    window.right = window.left + alone.height();
  }
  return Example{NormalizeGlyph(alone, window), label};
}

// Turning features is not enough for a network that meets turned pages: the normaliser rounds towards the top left, and
// the network would learn which way is up from that.
Image TurnedClockwise(ImageView image, int quarters) { return RotateImageQuarterTurns(image, TurnOf(-quarters)); }

MaybeExample AnyCandidate(Workshop& shop, ImageView image, char label, double min_share = 0) {
  return AnyComponent(shop, TurnedClockwise(image, shop.random.Below(4)), kCandidateShape, label, min_share);
}

Image Print(Workshop& shop, const Outline& shape) {
  return PrintAndScan(shape, shop.TextPrinting(), shop.random).image;
}

Image PrintedWord(Workshop& shop, Script script) {
  const char* use = script == Script::kHan      ? "han"
                    : script == Script::kHangul ? "hangul"
                    : script == Script::kArabic ? "arabic"
                                                : "print";
  // Only Arabic letters join; the others are printed in pairs now and then so that they can touch.
  const bool joins = script == Script::kArabic;
  const int length = joins ? shop.random.Between(1, 5) : shop.Chance(0.15) ? 2 : 1;
  const std::string word = MakeWord(script, length, shop.random);
  Outline shape;
  for (int attempt = 0; attempt < 8 && shape.empty(); ++attempt) {
    shape = shop.PickFace(use).Draw(word, joins ? 0 : shop.random.Uniform(-0.09, 0));
  }
  if (!shop.testing && shop.Chance(0.5)) Wobble(shape, 0.018, shop.random);
  return Print(shop, shape);
}

Image Handwriting(Workshop& shop) {
  if (shop.Chance(0.35)) return Print(shop, DrawScribble(shop.random));
  const std::string word = MakeWord(Script::kLatin, shop.Chance(0.5) ? 1 : shop.random.Between(2, 5), shop.random);
  Outline shape = shop.PickFace("hand").Draw(word, shop.random.Uniform(-0.12, 0));
  const double slant = shop.random.Uniform(-0.15, 0.5);
  const double width = Scale(shop.random, 0.8, 1.5);
  shape.Transform([&](Point p) { return Point{p.x * width - slant * p.y, p.y}; });
  Wobble(shape, 0.06, shop.random);
  return PrintAndScan(shape, {.em_pixels = Scale(shop.random, 35, 90), .max_tilt_degrees = 10}, shop.random).image;
}

// The blots into which a photograph, a halftone or a noisy ground falls when it is thresholded.
Image Blots(Workshop& shop) {
  constexpr Size kSize = {48, 48};
  Plane field = SmoothNoise(kSize, Scale(shop.random, 2.5, 14), shop.random);
  const Plane grain = SmoothNoise(kSize, Scale(shop.random, 1, 4), shop.random);
  const float graininess = static_cast<float>(shop.random.Uniform(0, 0.8));
  for (int i = 0; i < Count(field.values); ++i) field.values[i] += graininess * grain.values[i];
  return Threshold(field, shop.random.Uniform(0.05, 0.45));
}

Image Clutter(Workshop& shop) {
  if (shop.Chance(0.55)) return Blots(shop);
  return Print(shop, shop.Chance(0.5) ? DrawGuilloche(shop.random) : DrawMarks(shop.random));
}

// Books set names and quotations in italic, which slants and joins as writing does. Held-out print has no italic, so
// testing falls back to any face.
const Face& ItalicFace(Workshop& shop) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const Face& face = shop.PickFace("print");
    if (face.italic()) return face;
  }
  return shop.PickFace("print");
}

// What is not called machine print is called hand print, so this takes in stains, other scripts and black letter too.
Image NoHandwriting(Workshop& shop) {
  if (shop.Chance(0.04)) return Blots(shop);
  if (shop.Chance(0.6)) return PrintedWord(shop, shop.Chance(0.85) ? Script::kLatin : Pick(shop.random, kScripts));
  const std::string word = MakeWord(Script::kLatin, shop.random.Between(1, 5), shop.random);
  const Face& face = shop.Chance(0.25) ? ItalicFace(shop) : shop.PickFace(shop.Chance(0.5) ? "print" : "antique");
  return Print(shop, face.Draw(word, shop.random.Uniform(-0.1, 0)));
}

MaybeExample CodeLineComponent(Workshop& shop, const Outline& glyph, Printing printing, char label) {
  if (glyph.empty()) return std::nullopt;
  // Lines are found before they are straightened.
  if (!shop.testing) printing.max_tilt_degrees = shop.Chance(0.3) ? 20 : 6;
  return AnyCandidate(shop, PrintAndScan(glyph, printing, shop.random).image, label, 0.85);
}

MaybeExample OcrBComponent(Workshop& shop, char character, char label) {
  return CodeLineComponent(shop, shop.PickFace("ocr-b").Draw(character), CodeLinePrinting(shop, kOcrBEmPixels), label);
}

MaybeExample Garbage(Workshop& shop, double print_share) {
  const Image image = shop.Chance(print_share) ? PrintedWord(shop, Script::kLatin)
                      : shop.Chance(0.25)      ? Handwriting(shop)
                                               : Clutter(shop);
  return AnyCandidate(shop, image, 'G');
}

// Scripts that share letters, or at least strokes.
bool AreKin(Script a, Script b) {
  const auto is_eastern = [](Script script) { return script == Script::kHan || script == Script::kHangul; };
  return a != Script::kArabic && b != Script::kArabic && is_eastern(a) == is_eastern(b);
}

}  // namespace

MaybeExample MicrCandidate(Workshop& shop) {
  if (shop.Chance(0.65)) return Garbage(shop, 0.65);
  const char digit = static_cast<char>(shop.random.Between('0', '9'));
  return CodeLineComponent(shop, DrawMicrCharacter(digit, shop.random), CodeLinePrinting(shop, kMicrEmPixels), 'M');
}

MaybeExample MrzCandidate(Workshop& shop) {
  // A dozen false alarms in a row make a zone of a line of prose, while a true zone is found by half its characters.
  if (shop.Chance(0.28)) {
    const char capital = Pick(shop.random, kMrzAlphabet.substr(0, kMrzAlphabet.size() - 1));
    return CodeLineComponent(shop, shop.PickFace("print").Draw(capital), CodeLinePrinting(shop, kOcrBEmPixels), 'G');
  }
  if (shop.Chance(0.6)) return Garbage(shop, 0.75);
  const Outline glyph = shop.PickFace("ocr-b").Draw(shop.Chance(0.2) ? '<' : Pick(shop.random, kMrzAlphabet));
  return CodeLineComponent(shop, glyph, Photographed(shop, CodeLinePrinting(shop, kOcrBEmPixels)), 'M');
}

MaybeExample MrzFiller(Workshop& shop) {
  if (shop.Chance(0.3)) return OcrBComponent(shop, '<', 'M');
  if (shop.Chance(0.8)) return Garbage(shop, 0.6);
  return OcrBComponent(shop, Pick(shop.random, kMrzAlphabet.substr(0, kMrzAlphabet.size() - 1)), 'G');
}

MaybeExample PrintTypeComponent(Workshop& shop) {
  const bool by_hand = shop.Chance(0.36);
  return AnyComponent(shop, by_hand ? Handwriting(shop) : NoHandwriting(shop), kPrintTypeShape, by_hand ? 'H' : 'M',
                      0.2);
}

MaybeExample OrientedComponent(Workshop& shop, Script script) {
  const bool is_complex = script == Script::kHan || script == Script::kHangul;
  const CharacterShapeLimits& limits = is_complex ? kComplexShape : kSimpleShape;
  if (shop.Chance(0.07)) return AnyComponent(shop, Clutter(shop), limits, kNoClass);
  const Script printed = shop.Chance(0.6) ? script : shop.Chance(0.3) ? Script::kLatin : Pick(shop.random, kScripts);
  const int quarters = shop.random.Below(4);
  const std::string_view direction = shop.classes.substr(quarters, 1);
  const Image image = TurnedClockwise(PrintedWord(shop, printed), quarters);
  MaybeExample example = AnyComponent(shop, image, limits, printed == script ? direction[0] : kNoClass);
  // Silence on a letter that two scripts share would cost the network its own votes; only a wrong vote does harm.
  if (example && printed != script && AreKin(printed, script)) example->excused = direction;
  return example;
}

}  // namespace yelm::train
