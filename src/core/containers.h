// The standard containers over the library's allocation functions, so that a caller's pool serves them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/memory.h"

namespace yelm {

// No single allocation is larger, so every index into one fits an int and absurd sizes fail at once.
inline constexpr size_t kMaxAllocationBytes = INT32_MAX;

template <typename T>
struct Allocator {
  using value_type = T;

  Allocator() = default;
  template <typename Other>
  Allocator(const Allocator<Other>& /*other*/) {}

  T* allocate(size_t count) {
    static_assert(alignof(T) <= sizeof(void*), "the pool aligns to one word");
    // NOLINTNEXTLINE(bugprone-sizeof-expression): containers of pointers measure the pointers.
    void* block = count <= kMaxAllocationBytes / sizeof(T) ? AllocateMemory(count * sizeof(T)) : nullptr;
    if (block == nullptr) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* block, size_t /*count*/) { FreeMemory(block); }
  bool operator==(const Allocator&) const = default;
};

template <typename T>
using Vector = std::vector<T, Allocator<T>>;
using String = std::basic_string<char, std::char_traits<char>, Allocator<char>>;
using Bytes = Vector<uint8_t>;
using ByteSpan = std::span<const uint8_t>;
template <typename Key, typename Value, typename Less = std::less<>>
using Map = std::map<Key, Value, Less, Allocator<std::pair<const Key, Value>>>;

struct Deleter {
  template <typename T>
  void operator()(T* object) const {
    object->~T();
    FreeMemory(object);
  }
};

// Converts to a pointer to a first base class that has a virtual destructor.
template <typename T>
using UniquePtr = std::unique_ptr<T, Deleter>;

template <typename T, typename... Arguments>
UniquePtr<T> MakeUnique(Arguments&&... arguments) {
  std::unique_ptr<void, decltype(&FreeMemory)> block(Allocator<T>().allocate(1), FreeMemory);
  UniquePtr<T> object(new (block.get()) T(std::forward<Arguments>(arguments)...));
  static_cast<void>(block.release());
  return object;
}

// Process-wide state that allocates. It is never destroyed: by the time the process ends, the caller's pool may be
// gone.
template <typename T>
union Immortal {
  constexpr Immortal() : value() {}
  ~Immortal() {}  // NOLINT(modernize-use-equals-default): the default would be deleted
  T* operator->() { return &value; }
  T& operator*() { return value; }

  T value;
};

// The size of a container as the int that pixel arithmetic uses.
template <typename Container>
constexpr int Count(const Container& container) {
  return static_cast<int>(std::size(container));
}

// Takes the place of std::stable_sort, whose work buffer would bypass the pool.
template <typename Range, typename Less = std::less<>>
void StableSort(Range&& range, Less less = {}) {
  const auto first = std::begin(range);
  Vector<int> order(std::size(range));
  for (int i = 0; i < Count(order); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](int a, int b) { return less(first[a], first[b]) || (a < b && !less(first[b], first[a])); });
  Vector<std::iter_value_t<decltype(first)>> sorted;
  sorted.reserve(order.size());
  for (const int index : order) sorted.push_back(std::move(first[index]));
  std::move(sorted.begin(), sorted.end(), first);
}

}  // namespace yelm
