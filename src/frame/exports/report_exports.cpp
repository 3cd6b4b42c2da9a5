/*
 * Copies the corners or sides of a found outline from a report into a caller's string. All four
 * entry points go through one helper and differ in the part they ask for and in whether the caller
 * names the report format.
 */
#include <cstring>

#include "core/export_guard.h"
#include "frame/report/report_formats.h"
#include "frame/report/report_scanner.h"
#include "yelm/yelm.h"

using namespace yelm;

namespace {

int CopyOutline(OutlinePart part, const char* format, const char* report, const char* section_key, const char* prefix,
                char* output) {
  return Exported([&] {
    YELM_TRY(Required(format, report, section_key, prefix, output));
    // The search starts at the first occurrence of the key, so text before it cannot supply the
    // outline.
    const char* section = std::strstr(report, section_key);
    // A report without the section is no error, and the output stays as it was, without even the
    // prefix.
    if (section == nullptr) return kOk;
    String list = prefix;
    const Status status = CopyOutlineFromReport(section, format == kJsonFormat, part, list);
    // Appends to what output already holds, so it must be a terminated string on entry. This runs
    // before the status is returned, so a failed copy still adds the prefix.
    std::memcpy(output + std::strlen(output), list.c_str(), list.size() + 1);
    return status;
  });
}

}  // namespace

int YELM_CALL YELM_CopyFoundCornersData(const char* report, const char* section_key, const char* prefix, char* output) {
  return CopyOutline(OutlinePart::kCornerList, "", report, section_key, prefix, output);
}

int YELM_CALL YELM_CopyFoundCornersDataEx(const char* format, const char* report, const char* section_key,
                                          const char* prefix, char* output) {
  return CopyOutline(OutlinePart::kCornerList, format, report, section_key, prefix, output);
}

int YELM_CALL YELM_CopyFoundTetragonSidesData(const char* report, const char* section_key, const char* prefix,
                                              char* output) {
  return CopyOutline(OutlinePart::kSideList, "", report, section_key, prefix, output);
}

int YELM_CALL YELM_CopyFoundTetragonSidesDataEx(const char* format, const char* report, const char* section_key,
                                                const char* prefix, char* output) {
  return CopyOutline(OutlinePart::kSideList, format, report, section_key, prefix, output);
}
