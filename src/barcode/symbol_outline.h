// The readers only say where they met a symbol. Its outline is found afterwards, by following its bars.
#pragma once

#include "barcode/linear_finds.h"
#include "records/barcode_settings.h"

namespace yelm {

// Gives an outline to each find whose bars fill a rectangle, and moves its anchor onto the first bar.
void RefineBarcodeCorners(const BarcodeOutlineSettings& settings, ImageView bitonal, LinearFinds& finds);
// Drops the finds without an outline and, of two at the same place, the one with the shorter text or else the later.
void MergeLinearBarcodeResults(LinearFinds& finds);

// Whether the centre of either lies in the other.
bool AreAtSamePlace(const Tetragon& a, PixelPoint centre_of_a, const Tetragon& b);

}  // namespace yelm
