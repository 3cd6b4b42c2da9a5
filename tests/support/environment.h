// The world around a test: the initialised library, scratch files, outside programs and a caller's pool.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/geometry.h"
#include "core/memory_pool.h"
#include "core/status.h"

namespace yelm {

inline void PrintTo(Status status, std::ostream* out) { *out << "status " << status.code(); }
inline void PrintTo(Span span, std::ostream* out) { *out << span.first << ".." << span.last; }
inline void PrintTo(Size size, std::ostream* out) { *out << size.width << " x " << size.height; }
inline void PrintTo(const Rect& box, std::ostream* out) {
  *out << "(" << box.left << ", " << box.top << ")-(" << box.right << ", " << box.bottom << ")";
}

}  // namespace yelm

namespace yelm::test {

// YELM_Init on the heap; may be called any number of times.
void InitLibrary();

// A fresh folder that goes with its contents.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, std::string_view contents);

struct CommandResult {
  int exit_code = 0;
  std::string output;  // standard output and standard error
};
CommandResult RunCommand(const std::string& command);

// Lets the library allocate from a pool of this size for a while.
class ScopedPool {
 public:
  explicit ScopedPool(int bytes);
  ~ScopedPool();
  ScopedPool(const ScopedPool&) = delete;
  ScopedPool& operator=(const ScopedPool&) = delete;

  // Sound, with nothing left allocated.
  bool IsClean() const;

 private:
  std::vector<uint8_t> block_;
};

}  // namespace yelm::test
