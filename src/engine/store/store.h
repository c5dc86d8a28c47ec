#pragma once
// The saved progress store: text keys mapped to a 32-bit integer, a 32-bit float or a text.
// Every write reaches the backend at once, which may commit it to lasting storage a moment later
// (off the main thread); reads see it at once. Reads of absent keys return the given default.
//
// Writes that belong together (a purchase: cash and item) are made inside a StoreGroup, so that
// lasting storage holds all of them or none, whatever moment the process dies at.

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

  // A write outside a group is saved on its own. When it cannot be saved the value still reads
  // back for this run, and is saved with the next write that succeeds.
  virtual void set_int(std::string_view key, std::int32_t value) = 0;
  virtual void set_float(std::string_view key, float value) = 0;
  virtual void set_string(std::string_view key, std::string_view value) = 0;

  // Starts a group: the writes until the matching end_group are saved in one transaction. Groups
  // nest; the inner ones join the outermost, whose end alone saves or undoes.
  virtual void begin_group() = 0;
  // Ends the innermost group; the outermost end saves its writes together and returns whether
  // they were saved. With undo_if_unsaved the group is in lasting storage before this returns,
  // or it is undone: the values from before the group are put back. Without it the group may be
  // committed a moment later (true then means it was accepted while saving works); if that
  // fails, the writes stay for this run and are saved with the next write that succeeds.
  virtual bool end_group(bool undo_if_unsaved) = 0;
  // False while writes do not reach lasting storage: after a save failed (until one succeeds),
  // or for the whole run when no save file can be written.
  virtual bool is_saving() const = 0;
  // Waits until every write so far is in lasting storage or has failed, and reports a failure;
  // returns is_saving(). For calm moments: a scene change, the app leaving the foreground, quit.
  virtual bool flush() { return is_saving(); }
  // Reports, on the calling thread, a failure a later commit met since the last call. Cheap:
  // made once a frame.
  virtual void poll() {}
};

// The writes made while it lives form one group (see Store::begin_group). Ending it without a
// call to commit or commit_or_undo saves the group as commit does.
class StoreGroup {
 public:
  explicit StoreGroup(Store& store) : store_(store) { store_.begin_group(); }
  ~StoreGroup() {
    if (open_) store_.end_group(false);
  }
  StoreGroup(const StoreGroup&) = delete;
  StoreGroup& operator=(const StoreGroup&) = delete;

  // Saves the group; false when it could not be, and its writes then stay for this run.
  bool commit() { return finish(false); }
  // Saves the group, or undoes all of its writes when it cannot be saved: for spending, which
  // must not happen unless it is kept.
  bool commit_or_undo() { return finish(true); }

 private:
  bool finish(bool undo_if_unsaved) {
    if (!open_) return store_.is_saving();
    open_ = false;
    return store_.end_group(undo_if_unsaved);
  }

  Store& store_;
  bool open_ = true;
};

}  // namespace eng
