/*
 * Wraps POSIX and C file calls so that failures come back as a Status, an empty optional or a null
 * File instead of errno. The whole-file functions are built from the small ones: opening goes
 * through OpenFile and the size through FileSize, while a write ends in CloseWrittenFile. Path
 * building rests on FileNameOf, which decides where a folder part ends.
 */
#include "core/platform.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

namespace yelm {
namespace {

struct FolderCloser {
  void operator()(DIR* folder) const { closedir(folder); }
};

}  // namespace

int64_t NowInNanoseconds() {
  return std::chrono::nanoseconds(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int ProcessIdentifier() { return getpid(); }

void PreferLargePages([[maybe_unused]] void* block, [[maybe_unused]] size_t bytes) {
#ifdef MADV_HUGEPAGE
  constexpr size_t kLargePageBytes = size_t{2} << 20;
  // std::align moves `block` up to the next 2 MiB boundary and takes the skipped bytes off
  // `bytes`. A 5 MiB block that starts 1 MiB past a boundary keeps 4 MiB, so two large pages are
  // advised.
  if (block == nullptr || std::align(kLargePageBytes, kLargePageBytes, block, bytes) == nullptr) return;
  madvise(block, bytes / kLargePageBytes * kLargePageBytes, MADV_HUGEPAGE);
#endif
}

CpuFeatureFlags DetectCpuFeatures() {
#ifdef __x86_64__
  // Every x86-64 processor has SSE2 and what came before it, so AVX2 alone is asked for.
  return {.mmx = true, .sse = true, .sse2 = true, .avx2 = __builtin_cpu_supports("avx2") != 0};
#else
  return {};
#endif
}

ClassicLocaleScope::ClassicLocaleScope() : classic_(newlocale(LC_ALL_MASK, "C", nullptr)), host_(uselocale(classic_)) {}

ClassicLocaleScope::~ClassicLocaleScope() {
  // The host's locale goes back first, because a locale must not be freed while the thread still
  // uses it.
  uselocale(host_);
  if (classic_ != nullptr) freelocale(classic_);
}

// On Linux fopen can open a folder for reading and fail only at the first read, hence the test
// beforehand.
File OpenFile(const char* path, const char* mode) { return File(IsFolder(path) ? nullptr : std::fopen(path, mode)); }

Status CloseWrittenFile(File file) {
  // The error flag is read before fclose ends the stream. Closing flushes the last buffered bytes,
  // so it can fail even when each write seemed to succeed.
  const bool failed = std::ferror(file.get()) != 0;
  return std::fclose(file.release()) != 0 || failed ? kWriteFailed : kOk;
}

Status TruncateFile(std::FILE* file, int64_t size) {
  // Buffered bytes must reach the file before the cut, or a later flush would write them after it.
  return std::fflush(file) == 0 && ftruncate(fileno(file), size) == 0 ? kOk : kWriteFailed;
}

Result<Bytes> ReadWholeFile(const char* path) {
  const File file = OpenFile(path, "rb");
  if (!file) return kCannotOpen;
  // Going by the size keeps an endless device from being read for ever.
  Bytes bytes(FileSize(path).value_or(0));
  if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return kBadFile;
  return bytes;
}

Status WriteWholeFile(const char* path, ByteSpan bytes) {
  // Asked before opening, since mode "wb" creates the file.
  const bool existed = FileSize(path).has_value();
  File file = OpenFile(path, "wb");
  if (!file) return kCannotOpen;
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file.get());
  const Status status = CloseWrittenFile(std::move(file));
  // A file cut short by a full disk would pass for a written one; one that was there before is the caller's to keep.
  if (!status.ok() && !existed) std::remove(path);
  return status;
}

Result<Bytes> ReadMonospaceFont() {
  for (const char* name : {"truetype/liberation/LiberationMono-Regular.ttf", "truetype/dejavu/DejaVuSansMono.ttf",
                           "liberation-mono/LiberationMono-Regular.ttf", "TTF/DejaVuSansMono.ttf"}) {
    if (Result<Bytes> font = ReadWholeFile(JoinPath("/usr/share/fonts", name).c_str()); font.ok()) return font;
  }
  return kCannotOpen;
}

bool IsFolder(const char* path) {
  struct stat facts {};
  return stat(path, &facts) == 0 && S_ISDIR(facts.st_mode);
}

std::optional<int64_t> FileSize(const char* path) {
  struct stat facts {};
  if (stat(path, &facts) != 0) return std::nullopt;
  return facts.st_size;
}

Vector<String> ListFolder(const char* folder, std::string_view prefix) {
  Vector<String> names;
  // An empty folder name means the current one, matching JoinPath, which puts no slash after it.
  const std::unique_ptr<DIR, FolderCloser> entries(opendir(*folder == '\0' ? "." : folder));
  if (!entries) return names;
  while (const dirent* entry = readdir(entries.get())) {
    const std::string_view name = entry->d_name;
    if (name.starts_with(prefix) && name != "." && name != "..") names.emplace_back(name);
  }
  std::ranges::sort(names);
  return names;
}

Status PrepareFolder(const char* folder, const char* pattern) {
  if (!IsFolder(folder)) return mkdir(folder, ACCESSPERMS) == 0 ? kOk : kCannotOpen;
  // The names are collected before the first removal, so deleting does not disturb the reading of
  // the folder.
  for (const String& name : ListFolder(folder, "")) {
    if (fnmatch(pattern, name.c_str(), 0) == 0) unlink(JoinPath(folder, name).c_str());
  }
  return kOk;
}

// Without a separator, npos + 1 wraps to 0 and the whole path is the name; "out/" gives an empty
// name.
std::string_view FileNameOf(std::string_view path) { return path.substr(path.find_last_of("/\\") + 1); }

String JoinPath(std::string_view folder, std::string_view name) {
  String path(folder);
  if (!FileNameOf(folder).empty()) path += '/';
  return path += name;
}

String BuildSiblingPath(std::string_view name, std::string_view path) {
  return JoinPath(path.substr(0, path.size() - FileNameOf(path).size()), name);
}

}  // namespace yelm
