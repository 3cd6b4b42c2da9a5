#include "core/memory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace yelm {
namespace {

std::optional<MemoryPool> installed_pool;

// Blocks taken from the heap before a pool came are still the heap's.
bool IsInPool(const void* block) { return installed_pool && installed_pool->Contains(block); }

}  // namespace

Status InstallMemoryPool(void* block, int bytes) {
  if (installed_pool && installed_pool->used_block_count() > 0) return kOk;
  const std::optional<MemoryPool> pool = MemoryPool::Create(block, std::max(bytes, 0));
  if (!pool) return kInvalidParameter;
  installed_pool = pool;
  return kOk;
}

void UninstallMemoryPool() { installed_pool.reset(); }

MemoryPool* InstalledMemoryPool() { return installed_pool ? &*installed_pool : nullptr; }

void* AllocateMemory(size_t bytes) {
  return installed_pool ? installed_pool->AllocatePoolBlock(bytes) : std::malloc(std::max<size_t>(bytes, 1));
}

void* AllocateZeroedMemory(size_t count, size_t size) {
  count = std::max<size_t>(count, 1);
  if (size == 0 || count > SIZE_MAX / size) return nullptr;
  if (!installed_pool) return std::calloc(count, size);
  void* block = installed_pool->AllocatePoolBlock(count * size);
  return block == nullptr ? nullptr : std::memset(block, 0, count * size);
}

void* ReallocateMemory(void* block, size_t bytes) {
  if (block == nullptr) return AllocateMemory(bytes);
  if (!IsInPool(block)) return std::realloc(block, std::max<size_t>(bytes, 1));
  void* larger = AllocateMemory(bytes);
  if (larger == nullptr) return nullptr;
  std::memcpy(larger, block, std::min(bytes, MemoryPool::PoolBlockSize(block)));
  FreeMemory(block);
  return larger;
}

void FreeMemory(void* block) {
  if (IsInPool(block)) {
    installed_pool->FreePoolBlock(block);
  } else {
    std::free(block);
  }
}

}  // namespace yelm
