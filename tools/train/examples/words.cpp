/*
 * Makes up random text in one of several scripts for the example makers to print. A script is a
 * set of letter lists with a share each; a word takes one list by its share, then draws its
 * letters from that list alone. Within a list, repeating a letter is what makes it frequent. The
 * lists are built on the first call for a word, some of them through iconv, and kept for the rest
 * of the run.
 */
#include "examples/words.h"

#include <iconv.h>

#include <array>
#include <stdexcept>

#include "chance.h"
#include "core/text.h"

namespace yelm::train {
namespace {

using Letters = std::vector<std::string>;

constexpr std::string_view kEnglish =
    "eeeeeeeeeeeetttttttttaaaaaaaaooooooooiiiiiiinnnnnnnsssssshhhhhrrrrrrddddllllcccuuummmwwffggyyppbbvkjxqz";

Letters Split(std::string_view utf8) {
  Letters letters;
  for (const char byte : utf8) {
    // Bytes of the form 10xxxxxx continue a character, and every other byte starts a new one. The
    // text must therefore begin with a starting byte, or back() would be called on an empty list.
    if ((byte & 0xC0) != 0x80) letters.emplace_back();
    letters.back() += byte;
  }
  return letters;
}

// The national character sets keep their common characters in rows of their own.
Letters CharacterSetRows(const char* encoding, int first_row, int last_row) {
  iconv_t converter = iconv_open("UTF-8", encoding);
  if (reinterpret_cast<intptr_t>(converter) == -1) throw std::runtime_error(std::string("no encoding ") + encoding);
  Letters letters;
  for (int row = first_row; row <= last_row; ++row) {
    for (int column = 0xA1; column <= 0xFE; ++column) {
      std::array<char, 2> code = {static_cast<char>(row), static_cast<char>(column)};
      std::array<char, 8> utf8{};
      char* in = code.data();
      char* out = utf8.data();
      size_t in_left = code.size();
      // One byte stays zero, so the result can be read as a C string.
      size_t out_left = utf8.size() - 1;
      // Codes without a character make iconv fail, and are skipped.
      if (iconv(converter, &in, &in_left, &out, &out_left) == 0) letters.emplace_back(utf8.data());
    }
  }
  iconv_close(converter);
  return letters;
}

// The shares of a script add up to 1.
struct Alphabet {
  double share = 0;
  Letters letters;
};

std::vector<Alphabet> AlphabetsOf(Script script) {
  const Letters digits = Split("0123456789");
  switch (script) {
    case Script::kLatin:
      return {{0.65, Split(kEnglish)}, {0.25, Split("AAABCCDDEEEEFGHIIJKLLMMNNNOOPPQRRRSSSTTTUVWXYZ")}, {0.1, digits}};
    case Script::kHan:
      // The last list holds rows 0xA4 and 0xA5 of the Japanese set, which are kana, so kana and
      // ideographs never mix within a word.
      return {
          {0.45, CharacterSetRows("EUC-CN", 0xB0, 0xD7)},
          {0.15,
           Split(
               "的一是不了在人有我他这个们中来上大为和国地到以说时要就出会可也你对生能而子那得于着下自之年过发后作里")},
          {0.2, CharacterSetRows("EUC-JP", 0xB0, 0xCF)},
          {0.2, CharacterSetRows("EUC-JP", 0xA4, 0xA5)}};
    case Script::kHangul:
      return {
          {0.5, CharacterSetRows("EUC-KR", 0xB0, 0xC8)},
          {0.5,
           Split("이다는의에을하가고지한로기서은사도를어리자대나있수시그들인정으일아적해라게부것전었보구제상과주만")}};
    case Script::kCyrillic:
      return {{0.78, Split("оооооооеееееааааииииннннттттсссрррвввлллккммддппууяыьгзбчйхжшюцщэфъії")},
              {0.22, Split("ОООЕЕААИИННТТССРРВВЛЛКМДПУЯЫЬГЗБЧХЖШЮЦЩЭФ")}};
    case Script::kGreek:
      return {{0.8, Split("ααααααοοοοοιιιιεεεεττττννννσσηηηυυρρρππκκμμλλωωςςγδχθφβξζψ")},
              {0.2, Split("ΑΑΑΟΟΙΕΕΤΤΝΝΣΣΗΥΡΠΚΜΛΩΓΔΧΘΦΒΞΖΨ")}};
    case Script::kArabic:
      return {{1, Split("ااااااللللليييمممووونننررتتببةههععددسسفكقحجصطشخضزثذغظىأإپچگ")}};
  }
  return {};
}

}  // namespace

char EnglishLetter(Random& random) { return Pick(random, kEnglish); }

std::string MakeWord(Script script, int length, Random& random) {
  static const auto alphabets = [] {
    std::vector<std::vector<Alphabet>> all;
    for (const Script each : kScripts) all.push_back(AlphabetsOf(each));
    return all;
  }();
  // The script's value is the index, so kScripts must list the scripts in the order of the enum.
  const std::vector<Alphabet>& choices = alphabets[static_cast<int>(script)];
  auto alphabet = choices.begin();
  // For Latin, a lot of 0.8 passes the small letters, leaves 0.15 and stops at the capitals. The
  // last list takes whatever rounding leaves over.
  for (double lot = random.Uniform(0, 1); lot > alphabet->share && alphabet + 1 != choices.end(); ++alphabet) {
    lot -= alphabet->share;
  }
  std::string word;
  for (int i = 0; i < length; ++i) word += Pick(random, alphabet->letters);
  return word;
}

}  // namespace yelm::train
