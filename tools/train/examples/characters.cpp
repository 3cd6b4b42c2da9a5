// Examples for the networks that read characters.
#include "core/arithmetic.h"
#include "core/text.h"
#include "drawing/figures.h"
#include "examples/examples.h"

namespace yelm::train {
namespace {

constexpr std::string_view kAlphanumerics = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Turned by half, these are no other character.
constexpr std::string_view kUprightOnly = "ABCEFGJKLPQRTUYacefghkrty23457&?@";
// The line recogniser rules "M" out for a box wider than 1.2 times its height, as it is in many faces with serifs. Such
// a glyph also answers as "m", which its height in the line then turns into the capital.
constexpr double kWideMAspect = 1.21;

// The normaliser drops size and position, so a character without a class is read as the one of the same shape.
char ClassOf(char character, std::string_view classes) {
  constexpr std::string_view kFrom = "cosvwxz0lI/\\'`_";
  constexpr std::string_view kInto = "COSVWXZO||||,,-";
  if (Contains(classes, character)) return character;
  const size_t folded = kFrom.find(character);
  return folded != kFrom.npos && Contains(classes, kInto[folded]) ? kInto[folded] : kNoClass;
}

char PickCharacter(Workshop& shop) {
  const double lot = shop.random.Uniform(0, 1);
  if (lot < 0.4) return EnglishLetter(shop.random);
  if (lot < 0.85) return Pick(shop.random, kAlphanumerics);
  if (lot < 0.88) return Pick(shop.random, std::string_view(".,,'-()"));
  return static_cast<char>(shop.random.Between('!', '~'));
}

// A stroke without serifs: nothing but its place in the line can tell "I", "l" and a dotless "i" apart.
bool IsPlainStem(const Outline& glyph) {
  if (glyph.contours.size() != 1) return false;
  const Path& contour = glyph.contours[0];
  double area = 0;
  for (int i = 0; i < Count(contour); ++i) {
    const Point next = contour[(i + 1) % Count(contour)];
    area += (contour[i].x * next.y - next.x * contour[i].y) / 2;
  }
  const Extent extent = glyph.Measure();
  Span foot{INT_MAX, INT_MIN};  // thousandths of an em
  for (const Point point : contour) {
    const int x = RoundToInt(1000 * point.x);
    if (point.y > extent.high.y - 0.05) foot = {std::min(foot.first, x), std::max(foot.last, x)};
  }
  return foot.length() / 1000.0 < 1.25 * std::abs(area) / extent.height();
}

void RemoveDot(Outline& glyph) {
  const double height = glyph.Measure().height();
  std::erase_if(glyph.contours,
                [&](const Path& contour) { return Outline{{contour}}.Measure().height() < height / 3; });
}

MaybeExample Boxed(const Scanned& scanned, const Rect& box, char label, std::string_view excused = {}) {
  if (box.empty()) return std::nullopt;
  return Example{NormalizeGlyph(scanned.image, box), label, excused};
}

// Old-style figures are told from letters by their size, which no network sees.
bool IsShortFigure(char character, const Outline& glyph) { return character == '1' && glyph.Measure().height() < 0.55; }

MaybeExample WholeCharacter(Workshop& shop, const Face& face, char character) {
  char label = ClassOf(character, shop.classes);
  if (label == kNoClass) return std::nullopt;
  const bool curly = character == '\'' && shop.Chance(0.6);
  Outline glyph = curly ? face.Draw(shop.Chance(0.5) ? "‘" : "’") : face.Draw(character);
  if (glyph.empty() || IsShortFigure(character, glyph)) return std::nullopt;
  if ((character == 'i' || character == 'j') && shop.Chance(0.5)) RemoveDot(glyph);
  if (glyph.empty()) return std::nullopt;
  if ((character == 'I' || character == 'i') && Contains(shop.classes, '|') && IsPlainStem(glyph)) label = '|';
  // Bending the letters a little makes up for the faces that the shelf lacks.
  if (!shop.testing && shop.Chance(0.6)) Wobble(glyph, 0.022, shop.random);
  const Scanned scanned = PrintAndScan(glyph, shop.TextPrinting(), shop.random);
  if (scanned.ink.height() < 0.8 * glyph.Measure().height() * scanned.em.y) return std::nullopt;
  const bool loose = !shop.testing && shop.Chance(0.08);
  const Rect box = loose ? Loosened(scanned.ink, 0.08, shop.random) : scanned.ink;
  MaybeExample example = Boxed(scanned, box, label);
  if (example && label == 'M' && box.width() > kWideMAspect * box.height()) example->second_label = 'm';
  return example;
}

struct TouchingPair {
  std::string characters;
  Outline shape;
  double joint = 0;  // the x at which the second begins
};

TouchingPair DrawTouchingPair(Workshop& shop, const Face& face) {
  if (shop.Chance(0.06)) {
    const std::string ligature{'f', Pick(shop.random, std::string_view("iilf"))};
    const Outline shape = face.Draw(ligature);
    return {ligature, shape, shape.Measure().low.x + shape.Measure().width() * (ligature == "ff" ? 0.46 : 0.56)};
  }
  const bool small_letters = shop.Chance(0.7);
  const auto pick = [&] { return small_letters ? EnglishLetter(shop.random) : Pick(shop.random, kAlphanumerics); };
  const std::string characters{pick(), pick()};
  Outline shape = face.Draw(characters[0]);
  const Outline second = face.Draw(characters[1]);
  if (shape.empty() || second.empty()) return {};
  const double joint = shape.Measure().high.x;
  shape.Add(second, {joint - second.Measure().low.x + shop.random.Uniform(-0.03, 0.02), 0});
  return {characters, shape, joint};
}

// Either two touching letters, or one of them after they were cut apart.
MaybeExample FromTouchingPair(Workshop& shop, const Face& face, bool cut_apart) {
  const auto [characters, shape, joint] = DrawTouchingPair(shop, face);
  if (shape.empty()) return std::nullopt;
  const Scanned scanned = PrintAndScan(shape, shop.TextPrinting(), shop.random);
  if (!cut_apart) return Boxed(scanned, scanned.ink, kNoClass, characters == "rn" ? "m" : "");

  const int cut = RoundToInt(scanned.origin.x + (joint + Around(shop.random, 0.07)) * scanned.em.x);
  const int kept = shop.random.Below(2);
  Rect part = scanned.ink;
  (kept == 0 ? part.right : part.left) = cut;
  const char label = ClassOf(characters[kept], shop.classes);
  if (label == kNoClass || label == 'I') return std::nullopt;
  return Boxed(scanned, InkBox(scanned.image, part), label);
}

// What a piece of a letter may honestly be read as.
std::string_view WholeInPiecesOf(char character) {
  return character == 'm' ? "rn|I" : ToUpper(character) == 'W' ? "V|" : "|I.,-";
}

MaybeExample Fragment(Workshop& shop, const Face& face) {
  const char character = shop.Chance(0.5) ? EnglishLetter(shop.random) : Pick(shop.random, kAlphanumerics);
  const Outline glyph = face.Draw(character);
  if (glyph.Measure().width() < 0.33) return std::nullopt;
  const Scanned scanned = PrintAndScan(glyph, shop.TextPrinting(), shop.random);
  Rect part = scanned.ink;
  const int cut = part.left + RoundToInt(part.width() * shop.random.Uniform(0.33, 0.6));
  if (shop.Chance(0.5)) {
    part.right = cut;
  } else {
    part.left = part.left + part.right - cut;
  }
  return Boxed(scanned, InkBox(scanned.image, part), kNoClass, WholeInPiecesOf(character));
}

MaybeExample UpsideDown(Workshop& shop, Outline glyph, const Printing& printing) {
  glyph.Transform([](Point p) { return p * -1; });
  const Scanned scanned = PrintAndScan(glyph, printing, shop.random);
  return Boxed(scanned, scanned.ink, kNoClass);
}

MaybeExample PrintedCharacter(Workshop& shop, const Face& face) {
  // Drawing again until a character has a class keeps the shares the same for a network with few classes.
  char character = PickCharacter(shop);
  while (ClassOf(character, shop.classes) == kNoClass) character = PickCharacter(shop);
  const double lot = shop.testing ? 1 : shop.random.Uniform(0, 1);
  if (lot < 0.07) return FromTouchingPair(shop, face, false);
  if (lot < 0.15) return FromTouchingPair(shop, face, true);
  if (lot < 0.19) return Fragment(shop, face);
  if (lot < 0.2) return UpsideDown(shop, face.Draw(Pick(shop.random, kUprightOnly)), shop.TextPrinting());
  return WholeCharacter(shop, face, character);
}

MaybeExample OcrBCharacterOf(Workshop& shop, std::string_view characters, bool photographed = false) {
  const char character = Pick(shop.random, characters);
  const char label = ClassOf(character, shop.classes);
  if (label == kNoClass) return std::nullopt;
  Outline glyph = shop.PickFace("ocr-b").Draw(character);
  Printing printing = CodeLinePrinting(shop, kOcrBEmPixels);
  if (photographed) printing = Photographed(shop, printing);
  if (!shop.testing && Contains(kUprightOnly, character) && shop.Chance(0.15)) return UpsideDown(shop, glyph, printing);
  if (!shop.testing) Wobble(glyph, 0.012, shop.random);
  const Scanned scanned = PrintAndScan(glyph, printing, shop.random);
  if (scanned.ink.empty()) return std::nullopt;
  // Cells are laid out by the pitch, so they do not always hug the ink.
  return Boxed(scanned, shop.Chance(0.4) ? Loosened(scanned.ink, 0.14, shop.random) : scanned.ink, label);
}

}  // namespace

MaybeExample OcrBCharacter(Workshop& shop) { return OcrBCharacterOf(shop, kMrzAlphabet); }

MaybeExample GenericCharacter(Workshop& shop) {
  if (shop.testing) return PrintedCharacter(shop, shop.PickFace("print"));
  if (shop.Chance(0.1)) return OcrBCharacterOf(shop, shop.Chance(0.06) ? "<" : kMrzAlphabet);
  return PrintedCharacter(shop, shop.PickFace(shop.Chance(0.01) ? "ocr-b" : "print"));
}

MaybeExample FamilyCharacter(Workshop& shop) {
  return PrintedCharacter(shop, shop.PickFace(shop.testing || shop.Chance(0.8) ? "grotesque" : "print"));
}

MaybeExample FamilyOrOcrBCharacter(Workshop& shop) {
  if (shop.testing || shop.Chance(0.7)) return FamilyCharacter(shop);
  // In a photograph these two must be told by their shape, not by their width.
  return shop.Chance(0.7) ? OcrBCharacterOf(shop, "O0", true) : OcrBCharacterOf(shop, kMrzAlphabet);
}

MaybeExample MicrCharacter(Workshop& shop) {
  const char character = Pick(shop.random, shop.classes);
  Outline glyph = DrawMicrCharacter(character, shop.random);
  const Printing printing = CodeLinePrinting(shop, kMicrEmPixels);
  if (!shop.testing) {
    if (Contains("134679", character) && shop.Chance(0.2)) return UpsideDown(shop, glyph, printing);
    if (shop.Chance(0.04)) return FromTouchingPair(shop, shop.PickFace("print"), false);
  }
  const Extent extent = glyph.Measure();
  if (!shop.testing && shop.Chance(0.08)) {  // a signature that reaches into the line
    const Point from{shop.random.Uniform(-0.9, 0.1), -1.1};
    glyph.AddStroke({{from.x + Around(shop.random, 0.8), shop.random.Uniform(-0.6, 0.1)}, from}, 0.06);
  }
  const Scanned scanned = PrintAndScan(glyph, printing, shop.random);
  // A cell's top and bottom come from the ink or from the line, and only the symbols make these differ.
  const auto row = [&](double y) { return RoundToInt(scanned.origin.y + y * scanned.em.y); };
  const auto column = [&](double x) { return RoundToInt(scanned.origin.x + x * scanned.em.x); };
  const Rect cell{column(extent.low.x) - 1, row(-1) - 1, column(0), row(0)};
  Rect box = InkBox(scanned.image, cell.Grown(1, 1));
  if (box.empty()) return std::nullopt;
  if (shop.Chance(0.5)) box.top = cell.top;
  if (shop.Chance(0.5)) box.bottom = cell.bottom;
  if (shop.Chance(0.05)) box.left = column(-0.8);
  if (shop.Chance(0.6)) box = Loosened(box, 0.13, shop.random);
  return Boxed(scanned, box, character);
}

}  // namespace yelm::train
