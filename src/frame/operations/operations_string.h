#pragma once

#include <span>
#include <string_view>

#include "core/attribute_store.h"
#include "frame/operations/tokens.h"
#include "frame/report/report.h"

namespace yelm {

// An image as it entered the call.
struct InputFacts {
  ImageAttributes attributes;
  String metadata;  // the tags of its file, for saving it again
};

struct ParsedOperations {
  String text;  // without the caller's barcodes and text lines, and with the token files spliced in
  CallOptions options;
  MetadataSections sections;
  PerFace<InputFacts> inputs;
};

// Fills the store with the images and the settings of a page call. A face without a record is read from the file that
// the string names; what the reader has to say about a bad file is appended to the text in `messages`. A failure names
// in `refused` the token, setting, file or image that it could not take.
Result<ParsedOperations> ParseOperationsString(AttributeStore& store, std::string_view operations,
                                               const PerFace<const ImageRecord*>& records, std::span<char> messages,
                                               String& refused);

}  // namespace yelm
