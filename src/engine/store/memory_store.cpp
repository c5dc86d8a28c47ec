/*
 * Backs the cached store with a list of key sets, one for each accepted save, that tests can
 * query.
 */
#include "engine/store/memory_store.h"

#include <algorithm>

namespace eng {

bool MemoryStore::save(const Changes& changes, Urgency) {
  if (refusing_) return false;
  std::vector<std::string> keys;
  keys.reserve(changes.size());
  // The keys are copied because the views point into containers the caller clears after the save.
  for (const auto& change : changes) keys.emplace_back(change.first);
  saves_.push_back(std::move(keys));
  return true;
}

bool MemoryStore::saved_together(const std::vector<std::string>& keys) const {
  return std::any_of(saves_.begin(), saves_.end(), [&](const std::vector<std::string>& saved) {
    return std::all_of(keys.begin(), keys.end(), [&](const std::string& key) {
      return std::find(saved.begin(), saved.end(), key) != saved.end();
    });
  });
}

}  // namespace eng
