#include "engine/store/memory_store.h"

namespace eng {
namespace {

// The key's value when it holds a T, else nullptr (absent key or another type).
template <typename T, typename Map>
const T* find_as(const Map& values, std::string_view key) {
  auto it = values.find(key);
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

std::int32_t MemoryStore::get_int(std::string_view key, std::int32_t fallback) const {
  const auto* value = find_as<std::int32_t>(values_, key);
  return value ? *value : fallback;
}

float MemoryStore::get_float(std::string_view key, float fallback) const {
  const auto* value = find_as<float>(values_, key);
  return value ? *value : fallback;
}

std::string MemoryStore::get_string(std::string_view key, std::string_view fallback) const {
  const auto* value = find_as<std::string>(values_, key);
  return value ? *value : std::string(fallback);
}

bool MemoryStore::has_key(std::string_view key) const { return values_.find(key) != values_.end(); }

std::optional<StoreValue> MemoryStore::lookup(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void MemoryStore::set_int(std::string_view key, std::int32_t value) { set(key, value); }

void MemoryStore::set_float(std::string_view key, float value) { set(key, value); }

void MemoryStore::set_string(std::string_view key, std::string_view value) { set(key, std::string(value)); }

void MemoryStore::set(std::string_view key, StoreValue value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
}

}  // namespace eng
