/*
 * Builds two lookup tables from files installed on the machine: trigram counts from a word list
 * and running text, and gaps between characters measured on three fonts. Both are flat arrays
 * without a header, filled in index order, so a reader finds an entry by arithmetic alone. A text
 * source that cannot be opened throws, since a table made without it would look complete.
 */
#include "text_tables.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

#include "core/arithmetic.h"
#include "core/text.h"

namespace yelm::train {
namespace {

// Copies the values as they lie in memory, so the byte order is that of the machine running this.
template <typename Value>
Blob ToBlob(const std::vector<Value>& values) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(values.data());
  return {bytes, bytes + values.size() * sizeof(Value)};
}

}  // namespace

// Gathers a weight for each word first and cuts words into trigrams afterwards, so that the limit
// on common words applies to words and not to trigrams.
Blob CountTrigrams(const std::string& word_list_path, const std::vector<std::string>& text_paths) {
  constexpr int kSymbols = 27;
  constexpr int kMaxCount = 99999;
  // A word that is written this often in a million words is common, and counts no more for being commoner still: else
  // "the" and "and" alone would outweigh the table.
  constexpr double kCommonPerMillion = 120;

  std::ifstream list(word_list_path);
  if (!list) throw std::runtime_error("cannot read " + word_list_path);
  std::map<std::string, int64_t> weights;  // twice a word's weight
  for (std::string word; list >> word;) {
    std::ranges::transform(word, word.begin(), ToUpper);
    // Set, not added, so spellings that differ only in case count once. A word with an apostrophe
    // is dropped whole.
    if (std::ranges::all_of(word, IsUpper)) weights[word] = 1;
  }

  std::map<std::string, int64_t> occurrences;
  int64_t written = 0;
  for (const std::string& path : text_paths) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path);
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    // Each search resumes where the last word ended, so "don't" gives DON and T. start equals end
    // only when no letters are left, which also ends the loop.
    for (auto end = text.begin(); end != text.end();) {
      const auto start = std::find_if(end, text.end(), IsLetter);
      end = std::find_if_not(start, text.end(), IsLetter);
      if (start == end) continue;
      std::string word(start, end);
      std::ranges::transform(word, word.begin(), ToUpper);
      ++occurrences[word];
      ++written;
    }
  }
  // With two million words written, common is 240: a word written 1000 times adds 240, one written
  // 5 times adds 5.
  const int64_t common = RoundToInt(kCommonPerMillion * static_cast<double>(written) / 1e6);
  // Words that the list lacks enter here, starting from a weight of 0.
  for (const auto& [word, count] : occurrences) weights[word] += std::min(count, common);

  std::vector<int64_t> sums(kSymbols * kSymbols * kSymbols);
  for (const auto& [word, weight] : weights) {
    // Two blanks on each side give a word of n letters n + 2 trigrams: "AT" yields "  A", " AT",
    // "AT " and "T  ".
    const std::string padded = "  " + word + "  ";
    for (size_t start = 0; start + 3 <= padded.size(); ++start) {
      int index = 0;
      // Reads the three symbols as digits in base 27: " AT" is 26 * 729 + 0 * 27 + 19 = 18973.
      for (const char symbol : padded.substr(start, 3)) index = index * kSymbols + (symbol == ' ' ? 26 : symbol - 'A');
      sums[index] += weight;
    }
  }
  std::vector<int32_t> counts(sums.size());
  // Halves and rounds up, so a trigram seen in a single listed word keeps a count of 1 while an
  // unseen one stays 0.
  for (size_t i = 0; i < sums.size(); ++i)
    counts[i] = static_cast<int32_t>(std::min<int64_t>((sums[i] + 1) / 2, kMaxCount));
  return ToBlob(counts);
}

std::vector<std::string> EverydayEnglishTexts() {
  std::vector<std::string> paths = {"/usr/share/dasher/training_english_GB.txt"};
  const std::filesystem::path fortunes = "/usr/share/games/fortunes";
  if (!std::filesystem::is_directory(fortunes)) throw std::runtime_error("cannot read " + fortunes.string());
  for (const auto& entry : std::filesystem::directory_iterator(fortunes)) {
    // Beside each file of fortunes lie its index (".dat") and a link to it (".u8").
    if (entry.is_regular_file() && !entry.is_symlink() && !entry.path().has_extension()) paths.push_back(entry.path());
  }
  // A directory yields its entries in no fixed order; sorting makes the list repeatable.
  std::ranges::sort(paths);
  return paths;
}

// The order of the fonts is the order of the tables. Within a table the first character picks the
// row, so a pair lies at (first - 33) * 94 + second - 33.
Blob MeasurePairSpacing() {
  std::vector<int16_t> gaps;
  for (const std::string file :
       {"truetype/liberation/LiberationSans-Regular.ttf", "truetype/liberation/LiberationSans-Bold.ttf",
        "opentype/urw-base35/NimbusSans-Bold.otf"}) {
    const Face face("/usr/share/fonts/" + file);
    // Dividing by the height of an H makes fonts of different scales comparable: a gap of 7 under
    // capitals of 70 is stored as 10.
    const double capital_height = face.Draw('H').Measure().height();
    for (char first = '!'; first <= '~'; ++first) {
      for (char second = '!'; second <= '~'; ++second) {
        const int gap = RoundToInt(100 * face.Gap(first, second) / capital_height);
        gaps.push_back(static_cast<int16_t>(gap == 0 ? 1 : gap));  // 0 would mean that nothing is known
      }
    }
  }
  return ToBlob(gaps);
}

}  // namespace yelm::train
