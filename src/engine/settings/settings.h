#pragma once
// The player's settings: a fixed list of named values (switches, numbers in a range, choices,
// checked texts), each with a default, kept in their own file apart from the saved progress so a
// progress reset keeps them. Every change is written at once, to a new file renamed over the old
// one, so a crash never leaves half a file. The file is "settings.txt" beside the save, one
// "name = value" line each; lines it cannot use are logged and skipped, and their settings keep
// their defaults.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class Log;

struct SettingDef {
  enum class Kind { toggle, number, choice, text };
  std::string name;
  Kind kind = Kind::toggle;
  std::string fallback;  // the default, as text ("on", "0.5", "High")
  float min = 0.0f;      // numbers: the range, both ends allowed
  float max = 1.0f;
  std::vector<std::string> choices;               // choices: the allowed values
  std::function<bool(std::string_view)> accepts;  // texts: whether a value may be stored
  std::string_view help;                          // one line for the console and the panel
};

class Settings {
 public:
  static constexpr std::string_view kFileName = "settings.txt";

  // Reads folder/settings.txt when it exists; with an empty folder the settings live in memory.
  Settings(std::vector<SettingDef> defs, const std::filesystem::path& folder, Log& log);

  const std::vector<SettingDef>& defs() const { return defs_; }
  const SettingDef* def(std::string_view name) const;

  // The value as text; empty for an unknown name.
  std::string get(std::string_view name) const;
  bool toggle(std::string_view name) const { return get(name) == "on"; }
  float number(std::string_view name) const;

  // Sets a value from text (switches take on/off, 1/0, true/false). False, with the reason in
  // why, for an unknown name or a value that does not fit; nothing changes then.
  bool set(std::string_view name, std::string_view value, std::string* why = nullptr);
  // Back to the default.
  void reset(std::string_view name);
  // Every setting whose name starts with prefix (all of them for an empty prefix).
  void reset_all(std::string_view prefix = {});
  // Whether the value was set (and not reset), as opposed to the default.
  bool is_set(std::string_view name) const { return values_.contains(name); }

  // Every setting as (name, value), in the order of the list.
  std::vector<std::pair<std::string, std::string>> all() const;
  // Counts changes, so readers can tell when to apply them again.
  std::uint64_t version() const { return version_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  // The value in its one stored form, or false when it does not fit.
  bool normalize(const SettingDef& def, std::string_view value, std::string& out, std::string* why) const;
  void load();
  void save();

  std::vector<SettingDef> defs_;
  std::filesystem::path file_;
  Log& log_;
  std::map<std::string, std::string, std::less<>> values_;  // only what differs from the default
  std::uint64_t version_ = 1;
};

}  // namespace eng
