// Hands a text to the exports that scan a report, and its halves to the string matcher.
#include <string>

#include "support/environment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  yelm::test::InitLibrary();
  const std::string text(data, data + size);
  for (const char* format : {"JSON", "TEXT"}) {
    char corners[256] = "";
    char sides[512] = "";
    YELM_CopyFoundCornersDataEx(format, text.c_str(), "Front", "", corners);
    YELM_CopyFoundTetragonSidesDataEx(format, text.c_str(), "Front", "", sides);
  }
  for (const int mode : {0, 1}) {
    std::vector<char> edits(size + 1);
    int counts[3] = {};
    YELM_MatchStrings(mode, text.substr(0, size / 2).c_str(), text.substr(size / 2).c_str(), edits.data(), &counts[0],
                      &counts[1], &counts[2]);
  }
  return 0;
}
