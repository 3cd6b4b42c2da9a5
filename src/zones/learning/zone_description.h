// What is learned about a kind of card from labelled samples.
#pragma once

#include "zones/zone_settings.h"

namespace yelm {

struct SampleField {
  int zone = 0;
  String text;
  Rect box;        // pixels, inside the page that the document describes
  Rect fractions;  // the same in 10000ths of that page
  Bgr ink{};
  bool inverted = false;
};

struct Sample {
  String image_path;
  Vector<SampleField> fields;
};

// Lengths are 10000ths of the page.
struct ZoneStatistics {
  String label;
  bool intermittent = false;
  int fixed_length = 0;  // characters; 0 when the texts differ in length
  String field_template;

  Rect outer_box;
  Rect median_box;    // of one sample of median height
  Rect median_edges;  // each on its own
  int median_height = 0;
  int largest_width = 0;
  bool aligned_left = true;
  bool aligned_right = true;

  ColorDifferences ink;
  bool invert = false;
  bool keep_end_comma = false;
  int binarization_method = 0;
  int penalty = 0;
};

struct ZoneDescription {
  double aspect_ratio = 0;
  Vector<ZoneStatistics> zones;
};

// The sample's first field of that zone, or null.
inline const SampleField* FieldOfZone(const Sample& sample, int zone) {
  const auto field = std::ranges::find(sample.fields, zone, &SampleField::zone);
  return field != sample.fields.end() ? &*field : nullptr;
}

// That field of every sample that has one.
inline Vector<SampleField> PresencesOf(std::span<const Sample> samples, int zone) {
  Vector<SampleField> presences;
  for (const Sample& sample : samples) {
    if (const SampleField* field = FieldOfZone(sample, zone)) presences.push_back(*field);
  }
  return presences;
}

}  // namespace yelm
