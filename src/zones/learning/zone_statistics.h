// What the labelled documents alone say about the zones.
#pragma once

#include "zones/braq/braq_reader.h"
#include "zones/learning/zone_description.h"

namespace yelm {

struct LabelledSamples {
  Vector<Sample> samples;
  ZoneDescription description;  // a zone for each label, with its place, alignment and template
};

// kMalformed: a document without a page of some size. kBadSize: pages of different shapes.
Result<LabelledSamples> GatherZoneStatistics(std::span<const BRAQDocument> documents);

}  // namespace yelm
