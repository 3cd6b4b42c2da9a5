/*
 * Translates a few coarse levels into the many settings of a compression profile. The levels pick
 * rows from fixed tables, one for the colours of the layers and one for the pictures, while PDF/A
 * takes away what it does not allow.
 */
#include "docout/layers/layered_profile.h"

namespace yelm {
namespace {

constexpr int kCleanupLevels = 5;

struct LayerCompression {
  int jpeg_quality;
  int background_reduction;
  int foreground_reduction;
  double rate;
};

// Row `qualityLevel` - 1: level 3 gives JPEG quality 50, with the background reduced 3 times and
// the foreground 6 times.
constexpr LayerCompression kQualityLevels[] = {{25, 4, 7, 0.003}, {37, 3, 7, 0.003}, {50, 3, 6, 0.003},
                                               {62, 2, 4, 0.004}, {75, 2, 2, 0.004}, {80, 1, 2, 0.005},
                                               {85, 1, 1, 0.005}};

// One row for each document type, with one entry for each of the profile's four bands.
constexpr PictureCompression kDocumentTypes[][4] = {
    {{50, 1, 0.005, 1}, {20, 1, 0.02, 2}, {30, 2, 0.02, 2}, {25, 2, 0.005, 2}},
    {{65, 1, 0.01, 1}, {25, 1, 0.01, 1}, {70, 2, 0.05, 2}, {30, 2, 0.01, 2}},
    {{80, 1, 0.02, 1}, {30, 1, 0.02, 1}, {30, 1, 0.02, 1}, {50, 2, 0.02, 2}},
    {{85, 1, 0.03, 1}, {50, 1, 0.03, 1}, {50, 1, 0.03, 1}, {70, 2, 0.02, 1}},
    {{90, 1, 0.05, 1}, {70, 1, 0.05, 1}, {65, 1, 0.05, 1}, {30, 1, 0.04, 1}}};

}  // namespace

void SetLayeredProfileDefaults(CompressionProfile& profile) {
  // The whole profile is replaced, so fields that are not named here fall back to their own
  // defaults.
  profile = {.bands = {{{70, 1, 0.02, 1}, {50, 1, 0.02, 1}, {30, 1, 0.02, 1}, {50, 2, 0.02, 2}}},
             .layerJpegQuality = 70,
             .maskMode = MaskMode::kStencil,
             .fixedLayerReduction = true};
}

Status ApplyLayeredQuality(CompressionProfile& profile, const LayeredQuality& quality, bool pdf_a) {
  // All three are checked before the first write, and the table lookups below depend on it.
  if (!Span{1, kCleanupLevels}.Contains(quality.cleanupLevel) ||
      !Span{1, Count(kDocumentTypes)}.Contains(quality.documentType) ||
      !Span{1, Count(kQualityLevels)}.Contains(quality.qualityLevel)) {
    return kInvalidParameter;
  }
  if (quality.ratio1 >= 0 && quality.ratio1 <= 1) profile.ratio1 = quality.ratio1;
  if (quality.ratio2 >= 0 && quality.ratio2 <= 1) profile.ratio2 = quality.ratio2;
  // The scale runs the other way: cleanup level 1 becomes 5, and 5 becomes 1.
  profile.binarizeLevel = kCleanupLevels + 1 - quality.cleanupLevel;
  profile.ignorePictures = quality.ignorePictures;
  profile.paperWhiteBalance = quality.paperWhiteBalance;
  profile.pdfA = pdf_a;
  if (pdf_a) {  // which knows neither JPEG 2000 nor soft masks
    profile.jpeg2000 = false;
    // This also steers BuildPageLayers away from two layers to block layers, unless the mode is a
    // palette. A later call without `pdf_a` does not switch these settings on again.
    profile.fixedLayerReduction = false;
    if (profile.maskMode == MaskMode::kSoft) profile.maskMode = MaskMode::kStencil;
  }
  const LayerCompression& layers = kQualityLevels[quality.qualityLevel - 1];
  profile.layerJpegQuality = layers.jpeg_quality;
  profile.backgroundReduction = layers.background_reduction;
  profile.foregroundReduction = layers.foreground_reduction;
  profile.layerRate = layers.rate;
  std::ranges::copy(kDocumentTypes[quality.documentType - 1], profile.bands.begin());
  return kOk;
}

}  // namespace yelm
