#pragma once
// A store that keeps its values in memory only, for tests. It can be told to refuse saves, as a
// full disk would, and it records which keys each save held, so tests can show what the game
// keeps together and what it does when progress cannot be kept.

#include <string>
#include <vector>

#include "engine/store/cached_store.h"

namespace eng {

class MemoryStore final : public CachedStore {
 public:
  // While refusing, every group ends unsaved, exactly as when a file store's writes fail.
  void refuse_saves(bool refuse) { refusing_ = refuse; }
  // The keys of each save so far, in order; a group is one save.
  const std::vector<std::vector<std::string>>& saves() const { return saves_; }
  // Whether one save held all of keys.
  bool saved_together(const std::vector<std::string>& keys) const;

 protected:
  bool save(const Changes& changes, Urgency urgency) override;

 private:
  bool refusing_ = false;
  std::vector<std::vector<std::string>> saves_;
};

}  // namespace eng
