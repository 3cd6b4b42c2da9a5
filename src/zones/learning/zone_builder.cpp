/*
 * Leads from the caller's lists of labelled documents to two strings of operations: statistics
 * first, then an optional report, then the learning from the images. The report buffer serves both
 * ways, bringing in an option and taking back the text.
 */
#include "zones/learning/zone_builder.h"

#include <cstring>

#include "zones/learning/consistency_report.h"
#include "zones/learning/zone_appearance.h"
#include "zones/learning/zone_statistics.h"

namespace yelm {
namespace {

constexpr int kMaxSamples = 100;

// The caller's text need not end inside the capacity it gave.
bool Holds(std::span<const char> report, std::string_view option) {
  // A buffer without a terminator gives its full size as length and so holds no option.
  const size_t length = strnlen(report.data(), report.size());
  return length < report.size() && std::string_view(report.data(), length) == option;
}

Status Deliver(const ZoneDescription& description, OperationsBuffer first, OperationsBuffer second) {
  for (const OperationsBuffer& buffer : {first, second}) {
    // Even an empty text needs room for its terminator.
    if (buffer.size < 1) return kBufferTooSmall;
    buffer.text[0] = '\0';
  }
  const String find_text = FindTextOperations();
  const String zones = WriteZoneDescription(description);
  YELM_TRY(AppendText(first.text, first.size, find_text));
  YELM_TRY(AppendText(second.text, second.size, zones));
  // Sizes turn from capacity to length only after both texts have been stored.
  first.size = Count(find_text);
  second.size = Count(zones);
  return kOk;
}

}  // namespace

Status BuildZoneDescription(const ZoneLearningRequest& request) {
  YELM_ASSIGN(const Vector<BRAQDocument> documents,
              SplitBRAQLists(request.documents, request.image_paths, kMaxSamples));
  YELM_ASSIGN(LabelledSamples labelled, GatherZoneStatistics(documents));
  auto& [samples, description] = labelled;

  // Kept in a variable because the report overwrites the option in the same buffer.
  const bool report_only = Holds(request.report, "BAIL_AFTER_ANALYSIS");
  if (report_only || Holds(request.report, "BAIL_ON_WARNINGS")) {
    YELM_TRY(ReportZoneConsistency(description, samples, request.report));
    if (report_only || request.report[0] != '\0') return kOk;
  }
  // Done before the images are read, so that an unusable label fails early.
  YELM_TRY(CheckZonesAreWritable(description, request.spells_token_name));
  YELM_TRY(LearnZoneAppearance(AttributeStore(), samples, description));
  return Deliver(description, request.find_text_operations, request.zone_operations);
}

}  // namespace yelm
