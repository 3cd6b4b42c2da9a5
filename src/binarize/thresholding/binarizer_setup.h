#pragma once

#include "binarize/pictures/color_object_settings.h"
#include "records/binarize_settings.h"
#include "records/find_text_settings.h"
#include "records/orientation.h"

namespace yelm {

// The settings of binarization, and of the searches that help it tell text from specks and pictures.
struct BinarizerSetup {
  BinarizeSettings binarize;
  OrientationSettings orientation;
  FindTextSettings find_text;
  ColorObjectSettings color_objects;
};

// For the current face. An empty store gives the defaults.
Result<BinarizerSetup> LoadBinarizerSetup(const AttributeStore& store, const BinarizeOverrides& overrides = {});

}  // namespace yelm
