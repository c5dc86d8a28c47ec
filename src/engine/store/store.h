#pragma once
// The saved progress store: text keys mapped to a 32-bit integer, a 32-bit float or a text.
// Every write reaches the backend at once; reads of absent keys return the given default.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

// One saved value; the alternative held is the key's type.
using StoreValue = std::variant<std::int32_t, float, std::string>;

class Store {
 public:
  virtual ~Store() = default;

  virtual std::int32_t get_int(std::string_view key, std::int32_t fallback = 0) const = 0;
  virtual float get_float(std::string_view key, float fallback = 0.0f) const = 0;
  // Absent keys read as empty text.
  virtual std::string get_string(std::string_view key, std::string_view fallback = {}) const = 0;
  virtual bool has_key(std::string_view key) const = 0;
  // The value and its type, or nothing when the key is absent.
  virtual std::optional<StoreValue> lookup(std::string_view key) const = 0;

  virtual void set_int(std::string_view key, std::int32_t value) = 0;
  virtual void set_float(std::string_view key, float value) = 0;
  virtual void set_string(std::string_view key, std::string_view value) = 0;
};

}  // namespace eng
