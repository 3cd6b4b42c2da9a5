#pragma once

#include "core/attribute_store.h"

namespace yelm {

// Where a list of results lies in the store: its length under one key and its items under another.
template <typename Item>
struct StoredList {
  std::string_view count_key;
  std::string_view items_key;

  // A setting can name the count, so it can shorten the list but never make up items.
  Vector<Item> Load(const AttributeStore& store, Bag bag) const {
    const auto* items = store.GetBufferAttribute<Vector<Item>>(bag, items_key);
    if (items == nullptr) return {};
    const int count = std::clamp(store.GetIntAttribute(bag, count_key).value_or(0), 0, Count(*items));
    return Vector<Item>(items->begin(), items->begin() + count);
  }

  void Save(AttributeStore& store, Bag bag, const Vector<Item>& items) const {
    store.SetIntAttribute(bag, count_key, Count(items));
    if (!items.empty()) store.SetBufferAttribute(bag, items_key, items);
  }
};

}  // namespace yelm
