#include "text_tables.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <stdexcept>

#include "core/arithmetic.h"
#include "core/text.h"

namespace yelm::train {
namespace {

template <typename Value>
Blob ToBlob(const std::vector<Value>& values) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(values.data());
  return {bytes, bytes + values.size() * sizeof(Value)};
}

}  // namespace

Blob CountTrigrams(const std::string& word_list_path) {
  constexpr int kSymbols = 27;
  constexpr int kMaxCount = 99999;
  std::ifstream list(word_list_path);
  if (!list) throw std::runtime_error("cannot read " + word_list_path);
  std::set<std::string> words;
  for (std::string word; list >> word;) {
    std::ranges::transform(word, word.begin(), ToUpper);
    if (std::ranges::all_of(word, IsUpper)) words.insert(word);
  }

  std::vector<int32_t> counts(kSymbols * kSymbols * kSymbols);
  for (const std::string& word : words) {
    const std::string padded = "  " + word + "  ";
    for (size_t start = 0; start + 3 <= padded.size(); ++start) {
      int index = 0;
      for (const char symbol : padded.substr(start, 3)) index = index * kSymbols + (symbol == ' ' ? 26 : symbol - 'A');
      counts[index] = std::min(counts[index] + 1, kMaxCount);
    }
  }
  return ToBlob(counts);
}

Blob MeasurePairSpacing() {
  std::vector<int16_t> gaps;
  for (const std::string file :
       {"truetype/liberation/LiberationSans-Regular.ttf", "truetype/liberation/LiberationSans-Bold.ttf",
        "opentype/urw-base35/NimbusSans-Bold.otf"}) {
    const Face face("/usr/share/fonts/" + file);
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
