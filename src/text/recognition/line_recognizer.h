// Reads the machine print of text lines on a bitonal page.
#pragma once

#include "core/image.h"
#include "records/text_lines.h"

namespace yelm {

struct RecTextSettings {
  bool DoRecognitionMP = false;
  bool DoRecognitionHP = false;  // lets the module run, although nothing reads hand print
};

// Fills the text, scores, boxes and words of each line of machine print, by the line's network and field template. A
// line without characters stays as it is, and so does all of a page that is not bitonal. kDegenerate, which leaves the
// later lines unread, for corners that are out of order or a template for which the network has no class.
Status RecognizeTextLines(ImageView page, const RecTextSettings& settings, TextLineList& list);
Status RecognizeTextLine(ImageView page, TextLineRecord& line);

// Reads one field. An unknown network name means the generic network.
Result<TextLineRecord> RecognizeWithTemplate(ImageView page, const Tetragon& outline, std::string_view network_name,
                                             std::string_view field_template);

// For comparing a reading with an expected text: without blanks, and with one character for all that look like it.
String FoldConfusableCharacters(std::string_view text);

}  // namespace yelm
