/*
 * Lists the networks that can be made, each with its classes, the maker of its examples and the
 * amount of training. Helpers fill in what a group of recipes has in common, so a change to one
 * reaches the whole group. A character's place in the classes string is the number of its output,
 * so reordering a string changes the network as much as adding to it.
 */
#include "recipes.h"

#include "core/text.h"

namespace yelm::train {
namespace {

// Goes through the 94 visible ASCII characters in code order. Leaving out the 14 given for the
// generic network makes 80 classes.
std::string PrintableWithout(std::string_view folded) {
  std::string classes;
  for (char character = '!'; character <= '~'; ++character) {
    if (!Contains(folded, character)) classes += character;
  }
  return classes;
}

// 400 thousand examples and 25 passes make 10 million presentations at an effort of 1.
Recipe Family(const char* name, const std::string& classes) { return {name, classes, FamilyCharacter, 400, 25}; }

// A glyph keeps its class however it is turned, and VariantsOf picks the matching way to assess
// it.
Recipe Detector(const char* name, const ExampleMaker& make_example, int thousand_examples = 500) {
  return {name, "MG", make_example, thousand_examples, 25, Turning::kKeepsClass};
}

// Here a turn moves the glyph on to another class, so the order of the four letters matters. The
// lambda copies script because the recipe outlives this call.
Recipe Orientation(const char* name, Script script) {
  const auto make_example = [script](Workshop& shop) { return OrientedComponent(shop, script); };
  return {name, "URDL", make_example, 800, 40, Turning::kAdvancesClass, false};
}

}  // namespace

// The longest trainings come first, so that threads finish together.
std::vector<Recipe> AllRecipes() {
  const std::string all = PrintableWithout("'/0\\_`closvwxz");
  return {
      {.name = "generic",
       .classes = all,
       .make_example = GenericCharacter,
       .thousand_examples = 4000,
       .passes = 50,
       .reads_ocr_b = true},
      Orientation("orient_latin", Script::kLatin),
      Orientation("orient_chinese_japanese", Script::kHan),
      Orientation("orient_korean", Script::kHangul),
      Orientation("orient_cyrillic", Script::kCyrillic),
      Orientation("orient_greek", Script::kGreek),
      Orientation("orient_arabic", Script::kArabic),
      {.name = "print_type",
       .classes = "HM",
       .make_example = PrintTypeComponent,
       .thousand_examples = 800,
       .passes = 30,
       .has_wide_layer = false},
      {"micr", "0123456789CP-/", MicrCharacter, 400, 25},
      Detector("micr_candidate", MicrCandidate),
      Detector("mrz_candidate", MrzCandidate, 1200),
      Detector("mrz_filler", MrzFiller),
      {"card_digits", "0123456789", CardDigit, 400, 30},
      {.name = "first_capitals_digits",
       .classes = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-/,.",
       .make_example = FamilyOrOcrBCharacter,
       .thousand_examples = 600,
       .passes = 30,
       .reads_ocr_b = true},
      Family("first_digits", "0123456789-/"),
      Family("first_capitals", "ABCDEFGHIJKLMNOPQRSTUVWXYZ.,-"),
      Family("first_letters_digits", "ABCDEFGHJKLMNOPQRSTUVWXYZabdefghijkmnpqrtuy0123456789|-.,"),
      Family("first_all", all),
      Family("second_digits", "O123456789.,-|$()+#"),
      Family("second_capitals", "ABCDEFGHJKLMNOPQRSTUVWXYZ|.,-()"),
      Family("second_capitals_digits", "ABCDEFGHJKLMNOPQRSTUVWXYZ123456789-|,.$()+#"),
      Family("second_letters_digits", "ABCDEFGHJKLMNOPQRSTUVWXYZabdefghijkmnpqrtuy123456789|-.,$()+#"),
      Family("second_all", PrintableWithout("'/0\\_`closvwxzI")),
  };
}

}  // namespace yelm::train
