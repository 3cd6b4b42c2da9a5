#pragma once

#include <optional>

#include "core/containers.h"

namespace yelm::engine {

// Counts a few distinct keys, in the order of their first appearance.
template <typename Key>
class Tally {
 public:
  struct Entry {
    Key key;
    int count = 0;
  };

  void OKU_CountKey(const Key& key, int times = 1) {
    const auto found = std::ranges::find(entries_, key, &Entry::key);
    (found != entries_.end() ? *found : entries_.emplace_back(Entry{key})).count += times;
  }
  // The earliest wins a tie.
  std::optional<Key> OKU_MostFrequentKey() const {
    if (entries_.empty()) return std::nullopt;
    return std::ranges::max_element(entries_, {}, &Entry::count)->key;
  }
  const Vector<Entry>& entries() const { return entries_; }

 private:
  Vector<Entry> entries_;
};

}  // namespace yelm::engine
