// Shapes for which there is no font.
#pragma once

#include "drawing/outline.h"

namespace yelm::train {

// One of "0123456789CP-/" in E-13B. An em is the height of a digit; the glyph ends at x = 0 and stands on y = 0.
Outline DrawMicrCharacter(char character, Random& random);
// In the monoline style of embossed payment cards, one em high and standing on y = 0.
Outline DrawCardDigit(int digit, Random& random);
// A few joined loops and arcs of a pen, about an em high.
Outline DrawScribble(Random& random);
// Crossing waves, as in the background of a security document.
Outline DrawGuilloche(Random& random);
// Rules, hatching, boxes and blots.
Outline DrawMarks(Random& random);

}  // namespace yelm::train
