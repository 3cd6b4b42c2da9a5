/*
 * Exposes field detection and string comparison; the comparison reports an edit string and three
 * edit counts.
 */
#include <cstdlib>
#include <cstring>

#include "core/arithmetic.h"
#include "core/export_guard.h"
#include "text/field_detection.h"
#include "text/string_matching.h"
#include "yelm/yelm.h"

using namespace yelm;

int YELM_CALL YELM_IntelligentFieldDetection(ImageRecord image) {
  return Exported([&] {
    YELM_ASSIGN(const ImageView pixels, Checked(image));
    return RunIntelligentFieldDetection(pixels).status();
  });
}

int YELM_CALL YELM_MatchStrings(int mode, const char* first, const char* second, char* edits, int* insertions,
                                int* deletions, int* substitutions) {
  constexpr int kUnalignedLengthDifference = 5;
  return Exported([&] {
    if (mode != 0 && mode != 1) return kInvalidParameter;
    YELM_TRY(Required(first, second, edits, insertions, deletions, substitutions));
    const int first_length = Count(std::string_view(first));
    const int second_length = Count(std::string_view(second));
    // In mode 0, lengths that differ by five or more are not aligned. Lengths 12 and 5 give 7
    // insertions and 5 substitutions, and lengths 5 and 12 give 7 deletions instead.
    if (mode == 0 && std::abs(first_length - second_length) >= kUnalignedLengthDifference) {
      *(first_length > second_length ? insertions : deletions) = std::abs(first_length - second_length);
      *substitutions = std::min(first_length, second_length);
      return kOk;
    }
    const StringMatch match = mode == 0 ? MatchStringsByAlignment(first, second) : MatchStringsByDiff(first, second);
    std::memcpy(edits, match.edits.c_str(), match.edits.size() + 1);
    // The counters add up over calls, so the caller must set them before the first one. The sum is
    // formed in 64 bits and then limited to the int range.
    const auto add = [](int* counter, int count) { *counter = SaturateToInt(int64_t{*counter} + count); };
    add(insertions, match.insertions);
    add(deletions, match.deletions);
    add(substitutions, match.substitutions);
    return kOk;
  });
}
