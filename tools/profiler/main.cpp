// Derives a scanner's page-detection profile from target scans with known corners, and tries a profile on test scans:
//
//   yelm_profiler --profile in.pds --generate --out scanner.pds --targets scan01.bmp scan01b.bmp ...
//   yelm_profiler --profile scanner.pds --test --tests scan07.bmp scan08a.bmp scan08b.bmp ...
//
// A target's corners stand in a file beside it, scan01.crn for scan01.bmp: TL.x TL.y TR.x TR.y BL.x BL.y BR.x BR.y in
// pixels. A name whose last letter before the extension is "b" after a digit is a back side.
//
// Options: --params FILE (the profiler's parameters), --level 0|1|2 (the highest level searched), --debug-list FILE,
// --debug-images, --no-reference, --correct-front L,W,T,H and --correct-back L,W,T,H (sides with filler bands),
// --quiet.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/platform.h"
#include "core/text.h"
#include "frame/profiler/page_detect_profiler.h"

namespace {

using yelm::String;

struct Arguments {
  yelm::ProfilerRun run;
  const char* output = nullptr;
  yelm::Vector<String> targets;
  yelm::Vector<String> tests;
};

bool ReadCorrect(const char* text, yelm::PerSide<int>& correct) {
  return std::sscanf(text, "%d,%d,%d,%d", &correct.left, &correct.right, &correct.top, &correct.bottom) == 4;
}

bool TakeOption(std::string_view option, const char* value, Arguments& a) {
  yelm::ProfilerRun& run = a.run;
  if (option == "--params")
    run.parameters_file = value;
  else if (option == "--profile")
    run.input_profile = value;
  else if (option == "--out")
    a.output = value;
  else if (option == "--level")
    run.highest_level = std::clamp(std::atoi(value), 0, 2);
  else if (option == "--debug-list")
    run.debug_list = value;
  else if (option == "--correct-front")
    return ReadCorrect(value, run.correct[1]);
  else if (option == "--correct-back")
    return ReadCorrect(value, run.correct[0]);
  else
    return false;
  return true;
}

bool TakeSwitch(std::string_view option, Arguments& a) {
  if (option == "--generate")
    a.run.generate = true;
  else if (option == "--test")
    a.run.test = true;
  else if (option == "--debug-images")
    a.run.debug_images = true;
  else if (option == "--no-reference")
    a.run.no_reference = true;
  else if (option == "--quiet")
    a.run.log.print = false;
  else
    return false;
  return true;
}

bool Parse(int argc, char** argv, Arguments& a) {
  yelm::Vector<String>* names = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--targets")
      names = &a.targets;
    else if (word == "--tests")
      names = &a.tests;
    else if (TakeSwitch(word, a))
      continue;
    else if (word.starts_with("--") && i + 1 < argc && TakeOption(word, argv[i + 1], a))
      ++i;
    else if (names != nullptr && !word.starts_with("--"))
      names->emplace_back(word);
    else
      return false;
  }
  return a.run.generate || a.run.test;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments a;
  a.run.log.print = true;
  if (!Parse(argc, argv, a)) {
    std::fprintf(stderr, "usage: %s --profile IN.pds (--generate --out OUT.pds --targets ... | --test --tests ...)\n",
                 argv[0]);
    return 2;
  }
  a.run.targets = a.targets;
  a.run.tests = a.tests;
  String profile;
  const yelm::Status status = yelm::RunPageDetectProfiler(a.run, profile);
  if (status.ok() && a.output != nullptr && !profile.empty()) {
    if (!yelm::WriteWholeFile(a.output, yelm::AsBytes(profile)).ok()) {
      std::fprintf(stderr, "cannot write %s\n", a.output);
      return 1;
    }
  }
  return status.ok() ? 0 : 1;
}
