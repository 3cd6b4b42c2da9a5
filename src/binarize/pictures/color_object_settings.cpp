/*
 * Reads the numbers that steer picture detection from the store's image bag into a
 * ColorObjectSettings. The struct starts with its declared defaults, one reader goes through the
 * keys in turn, some of them with a range for the value, and Finish gives the result to return.
 * DetectColorObjects and the functions it calls then take the filled struct as constant.
 */
#include "binarize/pictures/color_object_settings.h"

#include "core/settings_reader.h"

namespace yelm {

Result<ColorObjectSettings> CDetectColorObjects::YRM_LoadSettings(const AttributeStore& store) {
  ColorObjectSettings settings;
  SettingsReader read(store, store.image_bag());
  // The range starts at 1 because DetectColorObjects divides the resolution by this number to get
  // the block size.
  read("CDetectColorObjects.ScaleSize.Int", settings.ScaleSize, {1, 1000});
  read("CDetectColorObjects.BlackValue.Int", settings.BlackValue);
  read("CDetectColorObjects.WhiteValue.Int", settings.WhiteValue);
  read("CDetectColorObjects.MaxGrayDiff.Int", settings.MaxGrayDiff);
  read("CDetectColorObjects.MaxMonochromeDist.Double", settings.MaxMonochromeDist);
  read("CDetectColorObjects.MinBackgroundPerc.Double", settings.MinBackgroundPerc);
  read("CDetectColorObjects.MaxBkgColors.Int", settings.MaxBkgColors, kPositive);
  read("CDetectColorObjects.MaxPossBkgColors.Int", settings.MaxPossBkgColors);
  read("CDetectColorObjects.PossBkgPerc.Int", settings.PossBkgPerc, kBounded);
  read("CDetectColorObjects.PictureNonBkgPerc.Int", settings.PictureNonBkgPerc, kBounded);
  read("CDetectColorObjects.FirstColorPerc.Int", settings.FirstColorPerc, kBounded);
  read("CDetectColorObjects.SecondColorPerc.Int", settings.SecondColorPerc, kBounded);
  read("CDetectColorObjects.PrunePictImagePerc.Int", settings.PrunePictImagePerc, kBounded);
  read("CDetectColorObjects.PictureBlockDist.Int", settings.PictureBlockDist, {0, 50});
  // MinPictureBlockCount squares this and halves it, so 4 gives 8 blocks, and even 10000 has a
  // square of 100 million, which fits an int.
  read("CDetectColorObjects.MinPictureBlockSize.Int", settings.MinPictureBlockSize, {0, 10000});
  read("CDetectColorObjects.NumBlocksThrLocalBkgCleaning.Int", settings.NumBlocksThrLocalBkgCleaning);
  read("CDetectColorObjects.MinPictureBackgroundPerc.Double", settings.MinPictureBackgroundPerc);
  read("CDetectColorObjects.LocalBkgThreshold.Int", settings.LocalBkgThreshold, kBounded);
  read("CDetectColorObjects.ColorPictureBaseColors.Int", settings.ColorPictureBaseColors, kBounded);
  read("CDetectColorObjects.GrayPictureBaseColors.Int", settings.GrayPictureBaseColors, kBounded);
  read("CDetectColorObjects.ThrWhiteSplitGain.Int", settings.ThrWhiteSplitGain, kNotNegative);
  read("CDetectColorObjects.ThrWhiteCombineGain.Int", settings.ThrWhiteCombineGain, kNotNegative);
  return read.Finish(settings);
}

}  // namespace yelm
