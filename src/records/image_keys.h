// The images that binarization leaves beside the page.
#pragma once

#include <string_view>

namespace yelm {

// A bitonal or grey version for the readers, when the page itself is delivered otherwise.
inline constexpr std::string_view kAltImageKey = "CBinarize.Alt_Image.Image";
// One label for each pixel; 255 is none.
inline constexpr std::string_view kIndexImageKey = "CBinarize.IndexImage.Image";
// The page before it was binarized, for rendering its pictures.
inline constexpr std::string_view kColorImageKey = "CBinarize.Color_Image.Image";
// White on the background of the scanner. It is found before binarization, and kept in the side bag.
inline constexpr std::string_view kScannerBkgMaskKey = "CSBkgDet.Scanner_Bkg_Fill_Mask.Image";

}  // namespace yelm
