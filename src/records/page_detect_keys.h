// The keys of page detection, many of which can be given for one face or one colour depth alone.
#pragma once

#include <optional>
#include <string_view>

#include "core/settings_reader.h"

namespace yelm {

// Picks the most specific form of a "CSkewDetect." key that the store holds: "CSkewDetect.back.gray.dx" before
// "CSkewDetect.back.dx" before "CSkewDetect.gray.dx" before "CSkewDetect.dx".
struct KeyCascade {
  const AttributeStore& store;
  Bag bag;
  Face face;
  int bits;

  std::optional<int> GetSkewDetectIntSetting(std::string_view key) const;
  std::optional<double> GetSkewDetectDoubleSetting(std::string_view key) const;
  std::optional<uint8_t> GetSkewDetectByteSetting(std::string_view key) const;
};

// A SettingsReader that goes through the cascade. It takes names without the "CSkewDetect." before them.
class CascadeReader {
 public:
  explicit CascadeReader(const KeyCascade& cascade) : cascade_(cascade) {}

  std::optional<int> Int(std::string_view name) const { return cascade_.GetSkewDetectIntSetting(Key(name)); }

  void operator()(std::string_view name, int& field, Range range = kBounded) { Take(Int(name), field, range); }
  void operator()(std::string_view name, double& field, Range range = kBounded) {
    Take(cascade_.GetSkewDetectDoubleSetting(Key(name)), field, range);
  }
  void operator()(std::string_view name, uint8_t& field) const {
    field = cascade_.GetSkewDetectByteSetting(Key(name)).value_or(field);
  }
  void operator()(std::string_view name, bool& field) const { field = Int(name).value_or(field ? 1 : 0) == 1; }
  void NonZero(std::string_view name, bool& field) const { field = Int(name).value_or(field ? 1 : 0) != 0; }

  Status status() const { return refused_ ? kInvalidSetting : kOk; }

 private:
  static String Key(std::string_view name) { return String("CSkewDetect.").append(name); }

  template <typename Number>
  void Take(std::optional<Number> value, Number& field, Range range) {
    if (!value) return;
    if (*value >= range.lowest && *value <= range.highest) {
      field = *value;
    } else {
      refused_ = true;
    }
  }

  KeyCascade cascade_;
  bool refused_ = false;
};

}  // namespace yelm
