// The page call, through the exported interface.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "core/image.h"

namespace yelm::test {

inline const std::string kAsIs = "_DoNoPageDetection_ ";
inline const std::string kStraighten = "_DoSkewCorrectionPage_ _DoCropCorrection_ ";

// An inline setting.
std::string Setting(const std::string& key, const std::string& value);
std::string Setting(const std::string& key, int value);

struct ProcessedPage {
  int status = 0;
  std::string report;
  Image front;
  Image back;
  Image index;

  // The object of one side in the JSON report.
  nlohmann::json Json(const std::string& side = "Front Side") const;
};

// Initialises the library if need be. An empty image is not passed.
ProcessedPage ProcessPage(const std::string& operations, ImageView front, ImageView back = {});

// The pixels of a record that the library has filled, which is released.
Image TakeImage(ImageRecord& record);

}  // namespace yelm::test
