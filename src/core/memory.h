// The allocation functions behind everything the library allocates: the caller's pool when there is one, else the
// heap. They answer null when memory runs out, as a codec expects; other code uses core/containers.h.
#pragma once

#include <cstddef>

#include "core/memory_pool.h"
#include "core/status.h"

namespace yelm {

// A pool that still holds allocations stays in place.
Status InstallMemoryPool(void* block, int bytes);
// Returns to the heap. Nothing may be left in the pool.
void UninstallMemoryPool();
// Null while the heap is used.
MemoryPool* InstalledMemoryPool();

void* AllocateMemory(size_t bytes);
// A count of 0 counts as 1; a size of 0 fails.
void* AllocateZeroedMemory(size_t count, size_t size);
// The old block stays valid when this fails.
void* ReallocateMemory(void* block, size_t bytes);
void FreeMemory(void* block);

template <typename T>
void FreeAndClearPointer(T*& block) {
  FreeMemory(block);
  block = nullptr;
}

}  // namespace yelm
