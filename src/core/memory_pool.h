#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace yelm {

// A first-fit allocator inside a block of the caller's memory. Sizes are kept in words the size of a pointer.
class MemoryPool {
 public:
  // Nothing when the block cannot hold a header and one word.
  static std::optional<MemoryPool> Create(void* block, size_t bytes);

  // Null when no free block fits.
  void* AllocatePoolBlock(size_t bytes);
  void FreePoolBlock(void* payload);
  static size_t PoolBlockSize(const void* payload);

  // Whether the blocks still add up to the pool. Raises the high-water marks.
  bool CheckMemoryPool();

  bool Contains(const void* address) const;
  size_t block_count() const { return block_count_; }
  size_t used_block_count() const { return used_block_count_; }
  size_t operation_count() const { return operation_count_; }
  size_t largest_block_count() const { return largest_block_count_; }
  size_t largest_used_block_count() const { return largest_used_block_count_; }

 private:
  struct PoolBlockHeader {
    PoolBlockHeader* previous;
    PoolBlockHeader* next;
    intptr_t words;  // of the payload: positive when free, negative when used
  };
  static constexpr intptr_t kWordBytes = sizeof(void*);
  static constexpr intptr_t kHeaderWords = sizeof(PoolBlockHeader) / kWordBytes;

  MemoryPool(PoolBlockHeader* head, intptr_t words) : head_(head), words_(words) {}
  void Split(PoolBlockHeader* block, intptr_t words);
  void AbsorbNextIfFree(PoolBlockHeader* block);

  PoolBlockHeader* head_;
  intptr_t words_;
  size_t block_count_ = 1;
  size_t used_block_count_ = 0;
  size_t operation_count_ = 0;
  size_t largest_block_count_ = 0;
  size_t largest_used_block_count_ = 0;
  bool corrupt_ = false;
};

}  // namespace yelm
