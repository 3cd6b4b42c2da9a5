// What the engines share whose zones are given at 500 dpi.
#pragma once

#include "binarize/thresholding/binarizer_setup.h"
#include "core/arithmetic.h"
#include "zones/zone_profiles.h"

namespace yelm {

// The three images have one size.
struct ZonePage {
  ImageView image;
  ImageView bitonal;
  MutableImageView output;
  const BinarizerSetup& setup;

  // A length of the settings in pixels.
  int Across(int length) const { return ScaleToResolution(length, image.x_dpi(), kZoneDpi); }
  int Down(int length) const { return ScaleToResolution(length, image.y_dpi(), kZoneDpi); }
  Rect InPixels(const Rect& box) const {
    return {Across(box.left), Down(box.top), Across(box.right), Down(box.bottom)};
  }
};

// A box inside a colour page, with black print. Other inks are dropped when `color` is red.
Result<BitonalZone> BinarizeZoneBox(const ZonePage& page, const Rect& box, const ZoneSettings& zone, int color);

// A line for the recogniser to read later.
TextLineRecord MakeLabelledLine(const ZoneLineSettings& settings, const String& label, const Rect& box);

}  // namespace yelm
