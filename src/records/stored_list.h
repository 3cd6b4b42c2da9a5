#pragma once

#include "core/attribute_store.h"

namespace yelm {

// Where a list of results lies in the store: its length under one key and its items under another.
template <typename Item>
struct StoredList {
  std::string_view count_key;
  std::string_view items_key;

  // The items say how many there are. The count is there for the caller to read, and since a setting can name it,
  // it can neither make up items nor drop them on the way through a module.
  Vector<Item> Load(const AttributeStore& store, Bag bag) const {
    const auto* items = store.GetBufferAttribute<Vector<Item>>(bag, items_key);
    return items != nullptr ? *items : Vector<Item>();
  }

  void Save(AttributeStore& store, Bag bag, const Vector<Item>& items) const {
    store.SetIntAttribute(bag, count_key, Count(items));
    store.SetBufferAttribute(bag, items_key, items);
  }
};

}  // namespace yelm
