/*
 * Serves reads from an in-memory map and turns writes into groups that reach the backend through
 * save. A write outside a group opens and ends one of its own. Ending the outermost group saves
 * its keys together with those left over from failed saves; on failure the new values are either
 * rolled back or kept and remembered in unsaved_ for the next save.
 */
#include "engine/store/cached_store.h"

namespace eng {
namespace {

// The key's value when it holds a T, else nullptr (absent key or another type).
template <typename T, typename Map>
const T* find_as(const Map& values, std::string_view key) {
  auto it = values.find(key);
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

std::int32_t CachedStore::get_int(std::string_view key, std::int32_t fallback) const {
  const auto* value = find_as<std::int32_t>(values_, key);
  return value ? *value : fallback;
}

float CachedStore::get_float(std::string_view key, float fallback) const {
  const auto* value = find_as<float>(values_, key);
  return value ? *value : fallback;
}

std::string CachedStore::get_string(std::string_view key, std::string_view fallback) const {
  const auto* value = find_as<std::string>(values_, key);
  return value ? *value : std::string(fallback);
}

bool CachedStore::has_key(std::string_view key) const { return values_.find(key) != values_.end(); }

std::optional<StoreValue> CachedStore::lookup(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void CachedStore::set_int(std::string_view key, std::int32_t value) { write(key, value); }

void CachedStore::set_float(std::string_view key, float value) { write(key, value); }

void CachedStore::set_string(std::string_view key, std::string_view value) { write(key, std::string(value)); }

void CachedStore::write(std::string_view key, StoreValue value) {
  const bool alone = group_depth_ == 0;
  if (alone) begin_group();
  // Only the first write of a key in a group records what it held, and it must do so before put.
  // If a key goes from 5 to 6 to 7, undoing gives 5 again.
  if (group_before_.find(key) == group_before_.end()) group_before_.emplace(std::string(key), lookup(key));
  put(key, std::move(value));
  if (alone) end_group(false);
}

void CachedStore::put(std::string_view key, StoreValue value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
}

void CachedStore::begin_group() { ++group_depth_; }

bool CachedStore::end_group(bool undo_if_unsaved) {
  if (group_depth_ == 0) return saving_;  // an end without a begin changes nothing
  // An inner group saves nothing and its undo flag has no effect; it reports how the last save
  // went.
  if (--group_depth_ > 0) return saving_;
  if (group_before_.empty()) return true;

  std::set<std::string_view> keys(unsaved_.begin(), unsaved_.end());
  for (const auto& entry : group_before_) keys.insert(entry.first);
  Changes changes;
  changes.reserve(keys.size());
  // The lookup is not checked, so every key here must hold a value, including those given to
  // mark_unsaved. The views and pointers stay valid because the maps change only after save
  // returns.
  for (std::string_view key : keys) changes.emplace_back(key, &values_.find(key)->second);

  const bool saved = save(changes, undo_if_unsaved ? Urgency::now : Urgency::soon);
  saving_ = saved;
  if (saved) {
    unsaved_.clear();
  } else if (undo_if_unsaved) {
    for (auto& [key, before] : group_before_) {
      if (before) {
        put(key, std::move(*before));
      } else {
        // A key absent before the group cannot be in unsaved_, so erasing it leaves no dangling
        // entry there.
        values_.erase(values_.find(key));
      }
    }
  } else {
    for (const auto& entry : group_before_) unsaved_.insert(entry.first);
  }
  group_before_.clear();
  return saved;
}

void CachedStore::mark_unsaved(std::string_view key) {
  if (unsaved_.find(key) == unsaved_.end()) unsaved_.emplace(key);
}

void CachedStore::load(std::string_view key, StoreValue value) { put(key, std::move(value)); }

void CachedStore::clear_values() {
  values_.clear();
  unsaved_.clear();
  group_before_.clear();
}

}  // namespace eng
