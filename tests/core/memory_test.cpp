/*
 * Exercises the memory pool directly and through the global allocation functions, with sizes near
 * the limits, random order of release and exhaustion. Tests that install a pool end by checking
 * that it is clean, which proves that each block went back to where it came from.
 */
#include "core/memory.h"

#include <gtest/gtest.h>

#include "core/containers.h"
#include "core/export_guard.h"
#include "core/random.h"
#include "support/environment.h"

namespace yelm {
namespace {

constexpr size_t kWord = sizeof(void*);

TEST(MemoryPool, PassesOverABlockThatWouldLeaveASliver) {
  void* words[15];
  MemoryPool pool = *MemoryPool::Create(words, sizeof words);
  // The 12 words that succeed below leave three of the 15 for bookkeeping. Taking 10 would leave
  // two more, too few for a block of their own, so the request is refused.
  EXPECT_EQ(pool.AllocatePoolBlock(10 * kWord), nullptr);
  EXPECT_NE(pool.AllocatePoolBlock(12 * kWord), nullptr);
  EXPECT_EQ(pool.AllocatePoolBlock(SIZE_MAX), nullptr);
}

TEST(MemoryPool, MergesBackIntoOneBlockWhateverTheOrder) {
  std::vector<char> block(20001);
  // Starting one byte in gives the pool a misaligned buffer to cope with.
  MemoryPool pool = *MemoryPool::Create(block.data() + 1, block.size() - 1);
  Random random(1);
  std::vector<void*> held;
  for (int round = 0; round < 5000 || !held.empty(); ++round) {
    // After 5000 rounds nothing more is allocated, so the loop drains what is held and ends.
    if (round < 5000 && random.Below(2) == 0) {
      if (void* payload = pool.AllocatePoolBlock(random.Below(300))) held.push_back(payload);
    } else if (!held.empty()) {
      std::swap(held[random.Below(Count(held))], held.back());
      pool.FreePoolBlock(held.back());
      held.pop_back();
    }
    ASSERT_TRUE(pool.CheckMemoryPool());
  }
  EXPECT_EQ(pool.block_count(), 1U);
}

TEST(Allocation, RefusesATinyPoolAndOverflowingSizes) {
  char tiny[3 * kWord];
  EXPECT_EQ(InstallMemoryPool(tiny, sizeof tiny), kInvalidParameter);
  // The product of the two sizes would wrap around, so it must be refused before allocating.
  EXPECT_EQ(AllocateZeroedMemory(SIZE_MAX / 2, 4), nullptr);
  EXPECT_EQ(AllocateZeroedMemory(4, 0), nullptr);
}

TEST(Allocation, ReturnsEarlierBlocksToTheHeapAndKeepsALivePool) {
  void* from_heap = AllocateMemory(10);
  const test::ScopedPool pool(1000);
  FreeMemory(from_heap);

  auto* text = static_cast<char*>(AllocateZeroedMemory(0, 4));
  text[0] = 'x';
  char other[500];
  EXPECT_EQ(InstallMemoryPool(other, sizeof other), kOk);
  // The 600 bytes cannot come from the second buffer of 500, so success shows that the first pool
  // is still in use.
  text = static_cast<char*>(ReallocateMemory(text, 600));
  EXPECT_STREQ(text, "x");
  FreeAndClearPointer(text);
  EXPECT_TRUE(pool.IsClean());
}

TEST(Allocation, AnExhaustedPoolUnwindsToTheGuard) {
  const test::ScopedPool pool(1000);
  const auto grow = [] {
    // Ends only by an exception; the return merely gives the lambda its type.
    for (Vector<String> texts;;) texts.emplace_back(100, 'x');
    return kOk;
  };
  EXPECT_EQ(Guarded(grow), YELM_ERROR_OUT_OF_MEMORY);
  EXPECT_TRUE(pool.IsClean());
}

TEST(StableSort, KeepsTheOrderOfTies) {
  Vector<int> values;
  for (int i = 0; i < 100; ++i) values.push_back(i);
  StableSort(values, [](int a, int b) { return a % 2 < b % 2; });
  // Even numbers come first: index 49 holds 98, index 50 holds 1.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(values[i], i % 50 * 2 + i / 50);
}

}  // namespace
}  // namespace yelm
