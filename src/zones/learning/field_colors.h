// Finding the ink of a field whose text is known.
#pragma once

#include "records/text_lines.h"

namespace yelm {

struct TextMatch {
  int percent = 0;          // of the true text's pairs of neighbours that the reading has
  Vector<Rect> characters;  // of the reading that stand in such a pair
};

// Blind to blanks and look-alikes.
TextMatch ComputeMatchPercent(std::string_view truth, const TextLineRecord& reading);

struct FieldColors {
  Bgr ink{};
  std::optional<Bgr> background;

  bool is_inverted() const;
};

// For a box inside a colour image. The ink is the colour that reads most like the text or, for a text too short to
// tell, that of the two commonest which is less like the surroundings.
Result<FieldColors> CheckFieldZone(ImageView image, const Rect& box, std::string_view text);

}  // namespace yelm
