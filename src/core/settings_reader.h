#pragma once

#include <climits>
#include <string_view>

#include "core/attribute_store.h"

namespace yelm {

// The values that a setting may take, both ends included.
struct Range {
  double lowest;
  double highest;
};

// Beyond any length, count or percentage that makes sense on a page, yet safe to add up and to scale.
inline constexpr int kLargestSetting = 1'000'000;
inline constexpr Range kBounded{-kLargestSetting, kLargestSetting};
inline constexpr Range kNotNegative{0, kLargestSetting};
inline constexpr Range kPositive{1, kLargestSetting};

// Reads settings over the defaults that their struct holds; an absent key leaves its field alone.
class SettingsReader {
 public:
  SettingsReader(const AttributeStore& store, Bag bag) : store_(store), bag_(bag) {}

  void operator()(std::string_view key, int& field) const { Take(store_.GetIntAttribute(bag_, key), field); }
  void operator()(std::string_view key, uint8_t& field) const { Take(store_.GetByteAttribute(bag_, key), field); }
  void operator()(std::string_view key, double& field) const { Take(store_.GetDoubleAttribute(bag_, key), field); }
  void operator()(std::string_view key, String& field) const { Take(store_.GetStringAttribute(bag_, key), field); }

  // A switch that is on at exactly 1.
  void operator()(std::string_view key, bool& field) const {
    if (const std::optional<int> value = store_.GetIntAttribute(bag_, key)) field = *value == 1;
  }
  // A switch that is on at anything but 0.
  void NonZero(std::string_view key, bool& field) const {
    if (const std::optional<int> value = store_.GetIntAttribute(bag_, key)) field = *value != 0;
  }

  // A value outside the range is refused and leaves the field alone, so the loader can go on computing with it.
  template <typename Number>
  void operator()(std::string_view key, Number& field, Range range) {
    Number value = field;
    (*this)(key, value);
    if (value == field) return;
    const bool accepted = value >= range.lowest && value <= range.highest;
    Require(accepted);
    if (accepted) field = value;
  }

  // For rules that involve several settings.
  void Require(bool condition) { refused_ = refused_ || !condition; }

  Status status() const { return refused_ ? kInvalidSetting : kOk; }
  // What a loader returns.
  template <typename Settings>
  Result<Settings> Finish(Settings settings) const {
    if (refused_) return kInvalidSetting;
    return settings;
  }

 private:
  template <typename Value, typename Field>
  static void Take(const std::optional<Value>& value, Field& field) {
    if (value) field = *value;
  }

  const AttributeStore& store_;
  Bag bag_;
  bool refused_ = false;
};

// The reader's counterpart, so that one list of keys can both load and save a record.
class ResultsWriter {
 public:
  ResultsWriter(AttributeStore& store, Bag bag) : store_(store), bag_(bag) {}

  void operator()(std::string_view key, int value) const { store_.SetIntAttribute(bag_, key, value); }
  void operator()(std::string_view key, double value) const { store_.SetDoubleAttribute(bag_, key, value); }
  void operator()(std::string_view key, std::string_view text) const { store_.SetStringAttribute(bag_, key, text); }

 private:
  AttributeStore& store_;
  Bag bag_;
};

}  // namespace yelm
