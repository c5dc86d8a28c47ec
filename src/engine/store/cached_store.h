#pragma once
// The part every store shares: values kept in memory, read from there, and writes gathered into
// groups that a backend saves together. A backend only says how a set of changes is saved.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/store/store.h"

namespace eng {

// Keys and their new values, each key once.
using StoreChanges = std::vector<std::pair<std::string_view, const StoreValue*>>;

class CachedStore : public Store {
 public:
  std::int32_t get_int(std::string_view key, std::int32_t fallback = 0) const final;
  float get_float(std::string_view key, float fallback = 0.0f) const final;
  std::string get_string(std::string_view key, std::string_view fallback = {}) const final;
  bool has_key(std::string_view key) const final;
  std::optional<StoreValue> lookup(std::string_view key) const final;

  void set_int(std::string_view key, std::int32_t value) final;
  void set_float(std::string_view key, float value) final;
  void set_string(std::string_view key, std::string_view value) final;

  void begin_group() final;
  bool end_group(bool undo_if_unsaved) final;
  bool is_saving() const override { return saving_; }

 protected:
  // Key and value pairs, each key once.
  using Changes = StoreChanges;
  // When a save must be in lasting storage: soon may commit after save returns, off the calling
  // thread (true then means accepted); now is kept, or known to have failed, when save returns.
  enum class Urgency { soon, now };

  // Saves changes all together or not at all; true when they are saved. Holds the writes of the
  // group just ended plus every earlier write that could not be saved, so that a group is never
  // saved in part and the file never holds a value that depends on one it lacks.
  virtual bool save(const Changes& changes, Urgency urgency) = 0;
  // Notes that key's value in memory is not in lasting storage: it joins the next save.
  void mark_unsaved(std::string_view key);
  // Puts a value read from lasting storage into memory, as saved already.
  void load(std::string_view key, StoreValue value);
  // Forgets every value; nothing is saved.
  void clear_values();
  // Marks whether the store is saving, for a backend that knows before any write.
  void set_saving(bool saving) { saving_ = saving; }

 private:
  void write(std::string_view key, StoreValue value);
  void put(std::string_view key, StoreValue value);

  // std::less<> lets lookups take a string_view without building a std::string.
  std::map<std::string, StoreValue, std::less<>> values_;
  // Each key written in the open group, with what it held before the group (nothing: absent).
  std::map<std::string, std::optional<StoreValue>, std::less<>> group_before_;
  // Keys whose value in memory is not in lasting storage yet.
  std::set<std::string, std::less<>> unsaved_;
  int group_depth_ = 0;
  bool saving_ = true;
};

}  // namespace eng
