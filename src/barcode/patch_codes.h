#pragma once

#include "barcode/linear_finds.h"
#include "records/barcode_settings.h"

namespace yelm {

// Appends the patterns of two thick and two thin bars that run along an edge of the page. Their direction is the one
// from that edge inwards.
void ReadPatchCodes(const PatchCodeSettings& settings, ImageView bitonal, const Tetragon& page, LinearFinds& finds);

}  // namespace yelm
