/*
 * Gives the tests their surroundings: an initialised library, scratch folders, file and command
 * helpers, and a memory pool whose use can be checked. ScratchFolder and ScopedPool undo their
 * work when they go out of scope.
 */
#include "support/environment.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/memory.h"
#include "yelm/yelm.h"

namespace yelm::test {

void InitLibrary() {
  if (YELM_Init({}, 0, nullptr) != YELM_OK) throw std::runtime_error("YELM_Init failed");
}

ScratchFolder::ScratchFolder() : path_(std::filesystem::temp_directory_path() / "yelm-XXXXXX") {
  // mkdtemp writes the final name over the X characters, so path_ holds the real folder from here
  // on.
  if (mkdtemp(path_.data()) == nullptr) throw std::runtime_error("cannot create " + path_);
}

ScratchFolder::~ScratchFolder() {
  // Passing an error code keeps remove_all from throwing file system errors out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ReadFile(const std::string& path) {
  std::ostringstream contents;
  // A file that cannot be opened gives an empty string, not an exception.
  contents << std::ifstream(path, std::ios::binary).rdbuf();
  return contents.str();
}

void WriteFile(const std::string& path, std::string_view contents) {
  std::ofstream(path, std::ios::binary) << contents;
}

CommandResult RunCommand(const std::string& command) {
  // The parentheses make the redirection cover the whole command, also when it is several joined
  // by semicolons.
  std::FILE* pipe = popen(("(" + command + ") 2>&1").c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
  CommandResult result;
  char chunk[4096];
  while (const size_t length = std::fread(chunk, 1, sizeof chunk, pipe)) result.output.append(chunk, length);
  const int wait_status = pclose(pipe);
  // A shell that did not exit normally, for instance one ended by a signal, gives -1.
  result.exit_code = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  return result;
}

// The filling shows up in any result that depends on memory nobody wrote.
ScopedPool::ScopedPool(int bytes) : block_(bytes, 0xA5) {
  if (!InstallMemoryPool(block_.data(), bytes).ok()) throw std::runtime_error("the pool is too small");
}

// Runs before block_ is freed, so the library never keeps a pool in memory that is gone.
ScopedPool::~ScopedPool() { UninstallMemoryPool(); }

bool ScopedPool::IsClean() const {
  MemoryPool& pool = *InstalledMemoryPool();
  // The installed pool must be the one in this block, be intact, and have no block still in use.
  return pool.Contains(block_.data()) && pool.CheckMemoryPool() && pool.used_block_count() == 0;
}

}  // namespace yelm::test
