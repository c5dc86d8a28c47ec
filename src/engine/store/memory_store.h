#pragma once
// A store that keeps its values in memory only: for tests, and as the cache behind the file store.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/store/store.h"

namespace eng {

class MemoryStore final : public Store {
 public:
  std::int32_t get_int(std::string_view key, std::int32_t fallback = 0) const override;
  float get_float(std::string_view key, float fallback = 0.0f) const override;
  std::string get_string(std::string_view key, std::string_view fallback = {}) const override;
  bool has_key(std::string_view key) const override;
  std::optional<StoreValue> lookup(std::string_view key) const override;

  void set_int(std::string_view key, std::int32_t value) override;
  void set_float(std::string_view key, float value) override;
  void set_string(std::string_view key, std::string_view value) override;

  // Replaces whatever the key held, of any type, with value.
  void set(std::string_view key, StoreValue value);

 private:
  // std::less<> lets lookups take a string_view without building a std::string.
  std::map<std::string, StoreValue, std::less<>> values_;
};

}  // namespace eng
