/*
 * Looks for likely slips in labelled samples and writes a warning for each into a text buffer. The
 * zones come first, each judged by its alignment, template and the words in its label. Then each
 * sample's image is loaded, for its size and resolution, and its fields are checked for repeats
 * and for their places. Places are compared after fitting scale and shift for each axis, so a card
 * that is merely moved or slightly resized raises no warning.
 */
#include "zones/learning/consistency_report.h"

#include <cstdlib>

#include "core/arithmetic.h"
#include "imagefiles/image_file.h"
#include "zones/fields/field_cleanup.h"
#include "zones/fields/position_fit.h"

namespace yelm {
namespace {

// Words in the labels of fields of fixed length, of those that every card has besides, and of free texts.
constexpr std::string_view kFixedWords[] = {"DATE", "ID", "EYE", "HAIR", "CLASS", "WEIGHT", "HEIHGT"};
constexpr std::string_view kFirstLineWords[] = {"NAME1", "ADDRESS1"};
constexpr std::string_view kFreeWords[] = {"NAME", "ADDRESS"};

using Warnings = Vector<String>;

void WarnOfZone(const ZoneStatistics& zone, Warnings& warnings) {
  String label = zone.label;
  std::ranges::transform(label, label.begin(), ToUpper);
  const auto names = [&](std::span<const std::string_view> words) {
    // A word counts wherever it stands in the label, so NAME1 is both a first line and a free
    // text.
    return std::ranges::any_of(words, [&](std::string_view word) { return Contains(label, word); });
  };
  const auto warn_if = [&](bool condition, const char* finding) {
    // The warning shows the label as it was written, not the upper-case copy used for the search.
    if (condition) warnings.push_back(zone.label + finding);
  };
  const bool variable = IsVariableTemplate(zone.field_template);
  warn_if(!zone.aligned_left, " is NOT ALIGNED on the left");
  // Other fields, such as a second address line, may well be missing from some cards.
  warn_if(zone.intermittent && (names(kFixedWords) || names(kFirstLineWords)), " is INTERMITTENT");
  warn_if(!zone.aligned_right && names(kFixedWords), " is NOT ALIGNED on the right");
  warn_if(zone.aligned_right && names(kFreeWords), " is ALIGNED on the right");
  warn_if(variable && names(kFixedWords), " has a VARIABLE LENGTH template");
  warn_if(!variable && names(kFreeWords), " has a FIXED template");
}

void WarnOfRepeatedFields(const Sample& sample, std::span<const ZoneStatistics> zones, Warnings& warnings) {
  for (int zone = 0; zone < Count(zones); ++zone) {
    // A field refers to its zone by the index in the description, so the list of zones must be the
    // one the samples were labelled with.
    const auto count = static_cast<int>(std::ranges::count(sample.fields, zone, &SampleField::zone));
    if (count < 2) continue;
    warnings.push_back(
        Format("Image %s: field %s listed %d times", sample.image_path.c_str(), zones[zone].label.c_str(), count));
  }
}

// The two edges of a field along one axis. An edge that is not aligned has no expected place.
struct EdgePairs {
  std::optional<PositionPair> first;
  std::optional<PositionPair> last;
};

EdgePairs EdgesOf(const SampleField& field, const ZoneStatistics& zone, Axis axis, int length) {
  const bool vertical = axis == Axis::kVertical;
  const Span found = vertical ? field.box.rows() : field.box.columns();
  const Span median = vertical ? zone.median_edges.rows() : zone.median_edges.columns();
  EdgePairs edges;
  // Top and bottom always count, but left and right only where the zone is aligned on that side:
  // the free end of a name moves with its length and would spoil the fit.
  if (vertical || zone.aligned_left) edges.first = {found.first, MulDiv(median.first, length, kPageFraction)};
  if (vertical || zone.aligned_right) edges.last = {found.last, MulDiv(median.last, length, kPageFraction)};
  return edges;
}

void WarnOfMisplacedFields(const Sample& sample, std::span<const ZoneStatistics> zones, ImageView image, Axis axis,
                           Warnings& warnings) {
  const bool vertical = axis == Axis::kVertical;
  const int length = vertical ? image.height() : image.width();
  Vector<PositionPair> pairs;
  for (const SampleField& field : sample.fields) {
    const auto [first, last] = EdgesOf(field, zones[field.zone], axis, length);
    if (first) pairs.push_back(*first);
    if (last) pairs.push_back(*last);
  }
  // The fit drops the pairs that agree least, so that a misplaced field does not pull the expected
  // places towards itself. The loop below still checks every field, including those dropped.
  const PositionFit fit = FitFieldPositions(std::move(pairs), image.y_dpi());
  // In 64 bits neither this difference nor that of two errors below can overflow.
  const auto error_of = [&](PositionPair pair) { return int64_t{fit.At(pair.expected)} - pair.found; };

  for (const SampleField& field : sample.fields) {
    const ZoneStatistics& zone = zones[field.zone];
    const auto check = [&](int64_t error, const char* measure) {
      if (std::abs(error) <= MulDiv(zone.median_height, length, kPageFraction)) return;
      warnings.push_back(
          Format("Image %s: %s field %s is off median", sample.image_path.c_str(), measure, zone.label.c_str()));
    };
    const auto [first, last] = EdgesOf(field, zone, axis, length);
    if (first) check(error_of(*first), vertical ? "Y1 in" : "X1 in");
    if (last) check(error_of(*last), vertical ? "Y2 in" : "X2 in");
    // The difference of the errors at both ends is the error in size. With 5 allowed, errors of 4
    // and -4 pass as positions but make a size error of -8, while 8 and 8 cancel out: the field is
    // moved, not resized.
    if (first && last) check(error_of(*last) - error_of(*first), vertical ? "Height of" : "Width of");
  }
}

Status Append(const Warnings& warnings, std::span<char> report) {
  for (const String& warning : warnings) {
    // The first text that cannot be appended ends the report, and its status goes back to the
    // caller.
    YELM_TRY(AppendText(report.data(), Count(report), "CONSISTENCY WARNING: " + warning + "\n"));
  }
  return kOk;
}

}  // namespace

Status ReportZoneConsistency(const ZoneDescription& description, std::span<const Sample> samples,
                             std::span<char> report) {
  // Appending takes no position, only the buffer, so old text has to go before the first warning.
  std::ranges::fill(report, '\0');
  Warnings warnings;
  for (const ZoneStatistics& zone : description.zones) WarnOfZone(zone, warnings);
  // Written before any image is read, so these warnings are in the buffer even if a sample's file
  // fails to load.
  YELM_TRY(Append(warnings, report));
  for (const Sample& sample : samples) {
    YELM_ASSIGN(const LoadedImage loaded, ReadImageFile(sample.image_path.c_str()));
    // What the list held is already in the report and would otherwise be written again.
    warnings.clear();
    WarnOfRepeatedFields(sample, description.zones, warnings);
    for (const Axis axis : {Axis::kVertical, Axis::kHorizontal}) {
      WarnOfMisplacedFields(sample, description.zones, loaded.image, axis, warnings);
    }
    YELM_TRY(Append(warnings, report));
  }
  return kOk;
}

}  // namespace yelm
