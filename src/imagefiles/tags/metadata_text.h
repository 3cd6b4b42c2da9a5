// The tags of an image travel as one text: a line for each, with a fixed label before the value.
#pragma once

#include <optional>
#include <string_view>

#include "imagefiles/tags/metadata_labels.h"

namespace yelm {

// A text in the making, always shorter than its capacity.
class MetadataText {
 public:
  explicit MetadataText(int capacity) : capacity_(capacity) {}

  std::string_view text() const { return text_; }
  // What lines may still take. Room for the header is held back: without it the text may not convert back into tags.
  int room() const;
  // All of it or nothing.
  void AppendLine(std::string_view line);
  // Once only. It marks the text as coming from a file, whose counts of values are written back as they are.
  void AppendMetadataHeader();

 private:
  String text_;
  int capacity_;
  bool has_header_ = false;
};

// The tags that are applied to an image instead of being carried along.
struct LayoutTags {
  std::optional<int> orientation;
  std::optional<double> x_resolution;
  std::optional<double> y_resolution;
  std::optional<int> resolution_unit;
};

// Adds the line of an entry, if it has a label and the type that goes with it.
void AppendTagLine(MetadataText& text, const IfdReader& reader, const IfdEntry& entry);
// Adds the lines of a directory and of the EXIF and GPS directories that it points to.
LayoutTags AppendIfdToMetadataText(MetadataText& text, const IfdReader& reader, uint32_t directory);
bool IsDirectoryPointer(const IfdEntry& entry);

// The directory that a text describes, or kBadMetadata.
Result<IfdBlock> BuildIfdFromMetadataText(std::string_view text, TagDirectory directory, ByteOrder order);

struct MetadataValue {
  std::string_view text;
  bool terminated;  // by a line feed
};
// What follows the first occurrence of a label on its line.
std::optional<MetadataValue> GetMetadataValue(std::string_view text, std::string_view label);

}  // namespace yelm
