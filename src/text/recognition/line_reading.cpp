/*
 * Empties a line's reading and cuts its text into words, each with the united box of its
 * characters.
 */
#include "text/recognition/line_reading.h"

namespace yelm {

void ClearReading(TextLineRecord& line) {
  line.Text.clear();
  line.CharScores.clear();
  line.CharBoxes.clear();
  line.Words.clear();
}

void SplitIntoWords(TextLineRecord& line) {
  const String& text = line.Text;
  line.Words.clear();
  // One blank at the end is left out, so that a last word that takes the rest does not include it.
  const int line_end = Count(text) - (text.ends_with(' ') ? 1 : 0);
  for (int first = 0, end = 0; first < line_end; first = ++end) {
    if (text[first] == ' ') continue;
    const bool takes_rest = Count(line.Words) == kMaxLineWords - 1;
    Rect box = PixelBoxOf(line.CharBoxes[first]);
    for (; end < line_end && (takes_rest || text[end] != ' '); ++end)
      box = box.UnitedWith(PixelBoxOf(line.CharBoxes[end]));
    line.Words.push_back({ToTetragon(box), first, end - first});
  }
}

}  // namespace yelm
