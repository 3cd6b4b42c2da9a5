// Learns how to read a kind of card from labelled samples.
#pragma once

#include "zones/learning/description_writer.h"

namespace yelm {

// A caller's buffer, whose size is its capacity on entry and the length of its text after a success.
struct OperationsBuffer {
  char* text;
  int& size;
};

struct ZoneLearningRequest {
  std::string_view documents;
  std::string_view image_paths;
  // "BAIL_AFTER_ANALYSIS" in it asks for the consistency report alone, and "BAIL_ON_WARNINGS" for the operations only
  // if that report is empty. With any other text it is left as it is.
  std::span<char> report;
  OperationsBuffer find_text_operations;
  OperationsBuffer zone_operations;
  TokenNameTest spells_token_name;
};

Status BuildZoneDescription(const ZoneLearningRequest& request);

}  // namespace yelm
