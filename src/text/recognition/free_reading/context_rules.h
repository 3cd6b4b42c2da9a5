// Corrects the characters that look alike, such as "I", "l" and "1", by their neighbours.
#pragma once

#include "text/recognition/free_reading/line_editor.h"

namespace yelm {

// How often three letters, or blanks for a word's ends, follow each other in English words; -1 for other characters.
int TrigramScore(char first, char middle, char last);

// By the kind of each word, the case of the letters around, and English spelling.
void PostProcessRecognizedText(LineEditor line);
// Ordinal numbers, and letters that stand among digits.
void FixWordPatterns(LineEditor line);

}  // namespace yelm
