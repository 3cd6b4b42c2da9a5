#pragma once

#include <string_view>

namespace yelm {

inline constexpr std::string_view kReportFormatKey = "MetadataFormat.String";

inline constexpr std::string_view kJsonFormat = "Metadata_YELM_SDK_2.0_JSON_Format";
// The text layouts differ only in how they list text lines: not at all, by their corners, or with label and text.
inline constexpr std::string_view kLabelledFormat = "Metadata_YELM_SDK_2.0_Format";
inline constexpr std::string_view kCornerRowFormats[] = {"Metadata_Lintra_1.1_Format", "Metadata_Vorpex_1.1_Format",
                                                         "Metadata_Vorpex_1.2_Format",
                                                         "Metadata_YELM_for_MOLTA_1.0_Format"};

inline constexpr std::string_view kReportFormats[] = {"Metadata_WZT_Vorpex_1.0_Format",
                                                      kCornerRowFormats[0],
                                                      kCornerRowFormats[1],
                                                      kCornerRowFormats[2],
                                                      kCornerRowFormats[3],
                                                      kLabelledFormat,
                                                      kJsonFormat};

}  // namespace yelm
