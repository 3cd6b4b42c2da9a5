/*
 * Narrows recognized text lines to a four-cornered region, by dropping whole lines or by cutting
 * each line down to some of its words. Such a cut has to hit the words, the text and the scores
 * and boxes of its characters alike, so KeepWordsInside derives one character range from the word
 * offsets and applies it to all of them. The stored variant takes its region from the detection
 * results and leaves the list alone when they have none in use.
 */
#include "text/region_filter.h"

#include "core/arithmetic.h"
#include "imaging/geometry/tetragon.h"
#include "records/page_detect_results.h"

namespace yelm {
namespace {

template <typename Sequence>
void KeepRange(Sequence& sequence, int64_t first, int64_t end) {
  // The tail goes first, so that `first` still counts from the old start: 6 and 9 cut 15 items to
  // 9 and then to 3. Clamping lets empty or shorter sequences pass.
  sequence.resize(std::clamp<int64_t>(end, 0, Count(sequence)));
  sequence.erase(sequence.begin(), sequence.begin() + std::clamp<int64_t>(first, 0, Count(sequence)));
}

Rect BoxOfWords(const Vector<TextWord>& words) {
  // Rounds outwards: 10.2 becomes 11, while 10.0 stays 10.
  const auto rounded_up = [](double a, double b) { return TruncToInt(std::max(a, b) + 0.999); };
  const Tetragon& first = words.front().Box;
  const Tetragon& last = words.back().Box;
  Rect box{TruncToInt(std::min(first.top_left.x, first.bottom_left.x)), INT_MAX,
           rounded_up(last.top_right.x, last.bottom_right.x), INT_MIN};
  for (const TextWord& word : words) {
    box.top = std::min(box.top, TruncToInt(std::min(word.Box.top_left.y, word.Box.top_right.y)));
    box.bottom = std::max(box.bottom, rounded_up(word.Box.bottom_left.y, word.Box.bottom_right.y));
  }
  return box;
}

void KeepWordsInside(const Tetragon& region, TextLineRecord& line) {
  Vector<TextWord>& words = line.Words;
  if (words.empty()) return;
  const auto inside = [&](const TextWord& word) { return TestTetragonsOverlap(word.Box, region); };
  const auto first = std::find_if(words.begin(), words.end(), inside);
  const auto end = std::find_if_not(first, words.end(), inside);
  const bool any = first != end;
  // Text ahead of the first word stays if that word does. Keeping only "big" in "hello big world"
  // gives the range 6 to 9, and its offset becomes 0.
  const int text_start = any && first != words.begin() ? first->TextOffset : 0;
  const int64_t text_end = any ? int64_t{end[-1].TextOffset} + end[-1].Length : 0;

  KeepRange(words, first - words.begin(), end - words.begin());
  KeepRange(line.Text, text_start, text_end);
  KeepRange(line.CharScores, text_start, text_end);
  KeepRange(line.CharBoxes, text_start, text_end);
  for (TextWord& word : words) word.TextOffset = SaturateToInt(int64_t{word.TextOffset} - text_start);
  // With no word inside, the line remains in the list, emptied but with its old corners.
  if (any) line.Corners = ToTetragon(BoxOfWords(words));
}

}  // namespace

void FilterTextLinesByRegion(RegionFilter filter, const Tetragon& region, TextLineList& list) {
  if (filter == RegionFilter::kLines) {
    std::erase_if(list.Lines, [&](const TextLineRecord& line) { return !TestTetragonsOverlap(line.Corners, region); });
  } else {
    for (TextLineRecord& line : list.Lines) KeepWordsInside(region, line);
  }
}

void FilterTextLinesByStoredRegion(RegionFilter filter, const AttributeStore& store, TextLineList& list) {
  // The size only supplies defaults for the outlines of the page.
  const PageDetectResults detected = CSkwDet::YRM_LoadResults(store, store.image_bag(), Size{});
  if (detected.use_roi) FilterTextLinesByRegion(filter, detected.roi, list);
}

}  // namespace yelm
