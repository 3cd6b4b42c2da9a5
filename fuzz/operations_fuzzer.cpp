// Parses an operations string. What follows its first zero byte is the file "f.ini", "f.xml" and "f.json".
#include <string>

#include "frame/operations/operations_string.h"
#include "support/scratch_working_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace yelm;
  const test::ScratchWorkingFolder folder;
  const std::string input(data, data + size);
  const std::string operations = input.c_str();
  // Only the scratch folder is to be read.
  if (operations.find("</") != std::string::npos || operations.find("..") != std::string::npos) return -1;
  for (const char* name : {"f.ini", "f.xml", "f.json"}) {
    test::WriteFile(name, input.substr(std::min(size, operations.size() + 1)));
  }

  const Image page({32, 32}, PixelFormat::kGray, {200, 200}, 255);
  const ImageRecord record = AliasRecord(page);
  AttributeStore store;
  char messages[64] = "";
  String refused;
  static_cast<void>(ParseOperationsString(store, operations, {&record, &record}, messages, refused));
  return 0;
}
