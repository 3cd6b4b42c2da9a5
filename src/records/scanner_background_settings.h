// How the scanner's backing is told from the page when it is to be painted over.
#pragma once

#include <array>
#include <optional>

#include "core/attribute_store.h"

namespace yelm {

using GammaTable = std::array<uint8_t, 256>;

// The first 256 of the Bytes stored under "Gamma.lut"; nothing when there are fewer.
std::optional<GammaTable> LoadGammaTable(const AttributeStore& store, Bag bag);

inline Bgr ThroughGamma(const std::optional<GammaTable>& gamma, Bgr color) {
  for (uint8_t& level : color) level = gamma ? (*gamma)[level] : level;
  return color;
}

inline constexpr std::string_view kScannerFillEnableKey = "CSBkgFil.Enable";

struct ScannerBkgDetectSettings {
  bool protect_pictures = false;
  bool contour = false;
  int background_difference = 32;  // levels
  int fill_distance = 8;           // 200ths of an inch by which a contour grows into the page
  int picture_reject_percent = 225;
  std::optional<GammaTable> gamma;
};

namespace CSBkgDet {

Result<ScannerBkgDetectSettings> YRM_LoadSettings(const AttributeStore& store, Bag bag);

}  // namespace CSBkgDet
}  // namespace yelm
