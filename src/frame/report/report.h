// What a report says, gathered from the store once so that the JSON and text writers only have to lay it out.
#pragma once

#include <optional>

#include "core/attribute_store.h"
#include "records/barcodes.h"
#include "records/graphic_lines.h"
#include "records/health_results.h"
#include "records/page_detect_results.h"
#include "records/text_lines.h"

namespace yelm {

// The result lists that the JSON report shows, even when they are empty.
struct MetadataSections {
  bool graphic_lines = false;
  bool barcodes = false;
  bool machine_print = false;
  bool hand_print = false;
  bool micr = false;
};

struct ImageAttributes {
  Size size;
  int channels = 0;
  int bits = 0;
  Resolution resolution;
};

constexpr ImageAttributes AttributesOf(const ImageRecord& image) {
  return {{image.width, image.height}, image.channels, image.bits, {image.x_dpi, image.y_dpi}};
}

// The images of one face, as the page call saw them.
struct FaceImages {
  ImageAttributes input;
  bool input_from_record = false;
  Size processed;
  std::optional<ImageAttributes> output_record;
};

struct FaceReport {
  Face face = Face::kFront;
  FaceImages images;
  PageDetectResults detection;
  double rectification_threshold = 0;  // degrees
  std::optional<HealthResults> health;
  bool blank = false;
  std::optional<int> orientation_turns;
  BarcodeResults barcodes;  // the accepted ones
  Vector<TextLineRecord> text_lines;
  Vector<GraphicLine> graphic_lines;
  bool graphic_lines_enabled = false;
  std::optional<String> timing;

  bool deviation_unknown() const;
  bool rectification_failed() const { return detection.rect_dev_90_error > rectification_threshold; }
  // Of the page: its shorter side over its longer.
  double aspect_ratio() const;
  // An upright page in a wide frame, or the reverse.
  bool misaligned() const;
};

struct Report {
  String format;
  MetadataSections sections;
  bool preview = false;
  bool merged = false;
  bool verbose = false;
  bool blur_checked = false;
  bool illumination_checked = false;
  Vector<FaceReport> faces;
};

// `images` has an entry for the front and, in a duplex call, one for the back.
Result<Report> CollectReport(const AttributeStore& store, const MetadataSections& sections, bool preview,
                             std::span<const FaceImages> images);

// Of lines labelled "NAME::1", "NAME::2" and so on, keeps the one read best, as "NAME".
void JoinTextLinesByLabelPrefix(Vector<TextLineRecord>& lines);

// Append to the text in `buffer`. After kBufferTooSmall the pieces that fitted stay.
Status WriteJsonMetadata(const Report& report, std::span<char> buffer);
Status WriteTextMetadata(const Report& report, std::span<char> buffer);

}  // namespace yelm
