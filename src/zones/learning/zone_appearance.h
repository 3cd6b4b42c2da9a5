#pragma once

#include "zones/learning/zone_description.h"

namespace yelm {

// Learns from the samples' images each zone's ink, and the binarization that reads its texts best. Shows its progress
// on the standard output. kBadPixelFormat: an image without colour.
Status LearnZoneAppearance(const AttributeStore& store, std::span<Sample> samples, ZoneDescription& description);

}  // namespace yelm
