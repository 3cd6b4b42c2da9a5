// How hard a page is compressed when it is separated into layers.
#pragma once

#include "docout/document_records.h"

namespace yelm {

struct LayeredQuality {
  int documentType = 3;  // 1 to 5: how well pictures are kept
  int qualityLevel = 3;  // 1 to 7: how well the colours of text and paper are kept
  int cleanupLevel = 3;  // 1 to 5
  bool ignorePictures = false;
  bool paperWhiteBalance = false;
  double ratio1 = -1;  // outside 0 to 1 these leave the profile alone
  double ratio2 = -1;
};

void SetLayeredProfileDefaults(CompressionProfile& profile);
// kInvalidParameter, with the profile as it was: a level or type is out of range.
Status ApplyLayeredQuality(CompressionProfile& profile, const LayeredQuality& quality, bool pdf_a);

}  // namespace yelm
