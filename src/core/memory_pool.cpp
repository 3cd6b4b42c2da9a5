#include "core/memory_pool.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>

namespace yelm {

std::optional<MemoryPool> MemoryPool::Create(void* block, size_t bytes) {
  if (std::align(kWordBytes, (kHeaderWords + 1) * kWordBytes, block, bytes) == nullptr) return std::nullopt;
  const auto words = static_cast<intptr_t>(bytes / kWordBytes);
  return MemoryPool(new (block) PoolBlockHeader{nullptr, nullptr, words - kHeaderWords}, words);
}

void* MemoryPool::AllocatePoolBlock(size_t bytes) {
  if (bytes / kWordBytes >= static_cast<size_t>(words_)) return nullptr;
  // The sign of a size tells free from used, so no block may be empty.
  const intptr_t words = std::max<intptr_t>(1, (static_cast<intptr_t>(bytes) + kWordBytes - 1) / kWordBytes);
  size_t passed = 0;
  PoolBlockHeader* block = head_;
  while (block != nullptr && block->words != words && block->words <= words + kHeaderWords) {
    if (++passed > block_count_) {
      corrupt_ = true;
      return nullptr;
    }
    block = block->next;
  }
  ++operation_count_;
  if (block == nullptr) return nullptr;
  if (block->words != words) Split(block, words);
  block->words = -words;
  ++used_block_count_;
  return block + 1;
}

void MemoryPool::FreePoolBlock(void* payload) {
  PoolBlockHeader* block = static_cast<PoolBlockHeader*>(payload) - 1;
  block->words = -block->words;
  AbsorbNextIfFree(block);
  if (block->previous != nullptr && block->previous->words > 0) AbsorbNextIfFree(block->previous);
  --used_block_count_;
  ++operation_count_;
}

size_t MemoryPool::PoolBlockSize(const void* payload) {
  return -(static_cast<const PoolBlockHeader*>(payload) - 1)->words * kWordBytes;
}

bool MemoryPool::CheckMemoryPool() {
  size_t blocks = 0;
  intptr_t words = 0;
  for (const PoolBlockHeader* block = head_; block != nullptr && blocks <= block_count_; block = block->next) {
    ++blocks;
    words += std::abs(block->words) + kHeaderWords;
  }
  corrupt_ = corrupt_ || blocks != block_count_ || words != words_;
  if (corrupt_) return false;
  largest_block_count_ = std::max(largest_block_count_, block_count_);
  largest_used_block_count_ = std::max(largest_used_block_count_, used_block_count_);
  return true;
}

bool MemoryPool::Contains(const void* address) const {
  const uintptr_t offset = reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(head_);
  return offset < static_cast<uintptr_t>(words_ * kWordBytes);
}

void MemoryPool::Split(PoolBlockHeader* block, intptr_t words) {
  void* rest_address = reinterpret_cast<char*>(block + 1) + words * kWordBytes;
  auto* rest = new (rest_address) PoolBlockHeader{block, block->next, block->words - words - kHeaderWords};
  if (rest->next != nullptr) rest->next->previous = rest;
  block->next = rest;
  ++block_count_;
}

void MemoryPool::AbsorbNextIfFree(PoolBlockHeader* block) {
  const PoolBlockHeader* next = block->next;
  if (next == nullptr || next->words < 0) return;
  block->words += next->words + kHeaderWords;
  block->next = next->next;
  if (block->next != nullptr) block->next->previous = block;
  --block_count_;
}

}  // namespace yelm
