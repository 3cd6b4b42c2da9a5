// Finding the lines of text on a bitonal page.
#pragma once

#include "imaging/bitonal/components.h"
#include "records/find_text_settings.h"
#include "records/text_lines.h"

namespace yelm {

// Replaces the list's lines by the horizontal ones found; a cheque's code line stays, and what lies within it goes.
// The characters of all lines, vertical ones too, are marked in `index_image` when that is given.
Status FindTextLines(ImageView page, const FindTextSettings& settings, TextLineList& list,
                     MutableImageView index_image = {});

// A quicker search, whose result is black at exactly those of the page's black components that stand in lines.
// `min_dimension` is the least size of a character.
Image BuildTextLineMask(const FindTextSettings& settings, ImageView page, const ComponentSet& components,
                        int min_dimension);

}  // namespace yelm
