// All that the library needs of the operating system beyond standard C++.
#pragma once

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

#include "core/containers.h"
#include "core/status.h"

namespace yelm {

// A monotonic clock.
int64_t NowInNanoseconds();
int ProcessIdentifier();

// A hint for a block that is about to be filled. Faulting a page image in by small pages can take longer than any
// operation on it.
void PreferLargePages(void* block, size_t bytes);

// For information only: loops marked YELM_VECTORISED are chosen by the loader, and every version gives the same bytes.
struct CpuFeatureFlags {
  bool mmx = false;
  bool sse = false;
  bool sse2 = false;
  bool avx2 = false;
};
CpuFeatureFlags DetectCpuFeatures();

// Holds the "C" locale on this thread, so that a host's decimal comma reaches no report, setting or document.
class ClassicLocaleScope {
 public:
  ClassicLocaleScope();
  ~ClassicLocaleScope();
  ClassicLocaleScope(const ClassicLocaleScope&) = delete;
  ClassicLocaleScope& operator=(const ClassicLocaleScope&) = delete;

 private:
  locale_t classic_;
  locale_t host_;
};

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Null when the file cannot be opened, or is a folder.
File OpenFile(const char* path, const char* mode);
// Writing is only known to have succeeded once this has.
Status CloseWrittenFile(File file);
Status TruncateFile(std::FILE* file, int64_t size);
Result<Bytes> ReadWholeFile(const char* path);
Status WriteWholeFile(const char* path, ByteSpan bytes);

// A TrueType file of the system's. kCannotOpen when it has none of the usual ones.
Result<Bytes> ReadMonospaceFont();

bool IsFolder(const char* path);
// Nothing when there is no such file.
std::optional<int64_t> FileSize(const char* path);
// The names, sorted, of the entries of a folder that start with `prefix`.
Vector<String> ListFolder(const char* folder, std::string_view prefix);
// Creates a folder, or removes from it the files that match a wildcard pattern.
Status PrepareFolder(const char* folder, const char* pattern);

// Both "/" and "\" separate folders.
std::string_view FileNameOf(std::string_view path);
String JoinPath(std::string_view folder, std::string_view name);
// The path of `name` in the folder that holds `path`.
String BuildSiblingPath(std::string_view name, std::string_view path);

}  // namespace yelm
