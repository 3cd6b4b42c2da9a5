#pragma once

#include "core/attribute_store.h"

namespace yelm {

// Pictures are looked for on a grid of square blocks. Colours are levels from 0 to 255.
struct ColorObjectSettings {
  int ScaleSize = 15;  // blocks to the inch

  int BlackValue = 60;
  int WhiteValue = 224;
  int MaxGrayDiff = 16;              // between the channels of a grey
  double MaxMonochromeDist = 16.25;  // of any colour from the paper's tint

  double MinBackgroundPerc = 15;  // of the page, for a background colour
  int MaxBkgColors = 10;
  int MaxPossBkgColors = 100;
  int PossBkgPerc = 70;  // of a row or column of blocks, for a colour that stretches across the page

  int PictureNonBkgPerc = 60;  // of a block, for it to be part of a picture
  int FirstColorPerc = 25;
  int SecondColorPerc = 20;
  int PrunePictImagePerc = 50;  // with more candidates than this, the paper is taken to be shaded

  int PictureBlockDist = 1;  // blocks this near belong together
  int MinPictureBlockSize = 4;
  int NumBlocksThrLocalBkgCleaning = 1000;
  double MinPictureBackgroundPerc = 70;  // of a large region, for a colour that is its background
  int LocalBkgThreshold = 50;            // percent of one side of a region, for a colour that surrounds it
  int ColorPictureBaseColors = 3;
  int GrayPictureBaseColors = 4;
  int ThrWhiteSplitGain = 16;  // empty area, in units of 64 pixels
  int ThrWhiteCombineGain = 320;

  int HalfScaleSizeSquared() const { return ScaleSize * ScaleSize / 2; }
  int MinPictureBlockCount() const { return MinPictureBlockSize * MinPictureBlockSize / 2; }
};

namespace CDetectColorObjects {

Result<ColorObjectSettings> YRM_LoadSettings(const AttributeStore& store);

}  // namespace CDetectColorObjects
}  // namespace yelm
