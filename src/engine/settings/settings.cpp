/*
 * Checks named text values against a fixed list of definitions and persists them. Text from set
 * and from the file both pass through normalize, which gives each value one spelling, so comparing
 * strings is enough to tell a change from a repeat or a default. values_ holds only the overrides,
 * and get falls back to the definition for the rest. A change updates the map, raises version_,
 * then rewrites the whole file; a failed write is logged and the change stays in memory.
 */
#include "engine/settings/settings.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <system_error>

#include "engine/log/log.h"
#include "engine/text/format.h"

namespace eng {

namespace {

// Carriage returns go too, so a file with CRLF line ends reads the same.
std::string trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

// The whole text must be one finite number: "0.5x" stops short of the end and fails, and
// from_chars accepts "inf" and "nan", which isfinite turns away.
bool parse_float(std::string_view text, float& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

}  // namespace

// Keeps a reference to log, which must outlive this object.
Settings::Settings(std::vector<SettingDef> defs, const std::filesystem::path& folder, Log& log)
    : defs_(std::move(defs)), log_(log) {
  if (!folder.empty()) {
    file_ = folder / kFileName;
    load();
  }
}

const SettingDef* Settings::def(std::string_view name) const {
  for (const SettingDef& d : defs_) {
    if (d.name == name) return &d;
  }
  return nullptr;
}

std::string Settings::get(std::string_view name) const {
  const SettingDef* d = def(name);
  if (!d) return {};
  auto it = values_.find(name);
  return it == values_.end() ? d->fallback : it->second;
}

float Settings::number(std::string_view name) const {
  float value = 0.0f;
  return parse_float(get(name), value) ? value : 0.0f;
}

// Writes out only on success, so a refused value leaves the caller's text as it was.
bool Settings::normalize(const SettingDef& d, std::string_view raw, std::string& out, std::string* why) const {
  const std::string value = trim(raw);
  auto refuse = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  switch (d.kind) {
    case SettingDef::Kind::toggle:
      if (value == "on" || value == "1" || value == "true") {
        out = "on";
      } else if (value == "off" || value == "0" || value == "false") {
        out = "off";
      } else {
        return refuse(d.name + " is on or off, not '" + value + "'");
      }
      return true;
    case SettingDef::Kind::number: {
      float f = 0.0f;
      if (!parse_float(value, f) || f < d.min || f > d.max) {
        return refuse(d.name + " is a number from " + format_float(d.min) + " to " + format_float(d.max) + ", not '" +
                      value + "'");
      }
      // Formatting the parsed number again makes "0.50" and "0.5" the same text. The fallback is
      // compared as text too, so it has to be written in this form to count as the default.
      out = format_float(f);
      return true;
    }
    case SettingDef::Kind::choice:
      for (const std::string& c : d.choices) {
        if (c == value) {
          out = c;
          return true;
        }
      }
      {
        std::string list;
        for (const std::string& c : d.choices) list += (list.empty() ? "" : ", ") + c;
        return refuse(d.name + " is one of " + list + ", not '" + value + "'");
      }
    case SettingDef::Kind::text:
      // One line of the file each: no control characters.
      for (char c : value) {
        // Without the cast, bytes above 0x7F would be negative where char is signed, and UTF-8
        // text would be refused.
        if (static_cast<unsigned char>(c) < 0x20) return refuse(d.name + " cannot hold control characters");
      }
      if (d.accepts && !d.accepts(value)) return refuse(d.name + " cannot be '" + value + "'");
      out = value;
      return true;
  }
  return false;
}

bool Settings::set(std::string_view name, std::string_view value, std::string* why) {
  const SettingDef* d = def(name);
  if (!d) {
    if (why) *why = "no setting named '" + std::string(name) + "'";
    return false;
  }
  std::string normal;
  if (!normalize(*d, value, normal, why)) return false;
  // A repeat neither raises the version nor touches the file. With fallback "on" and nothing
  // stored, setting "1" normalizes to "on": it equals get, and both sides of the second test are
  // true, so this returns early.
  if (normal == get(name) && (normal == d->fallback) == !values_.contains(name)) return true;
  if (normal == d->fallback) {
    values_.erase(std::string(name));
  } else {
    values_[std::string(name)] = normal;
  }
  ++version_;
  save();
  return true;
}

void Settings::reset(std::string_view name) {
  auto it = values_.find(name);
  if (it == values_.end()) return;
  values_.erase(it);
  ++version_;
  save();
}

void Settings::reset_all(std::string_view prefix) {
  const std::size_t before = values_.size();
  std::erase_if(values_, [prefix](const auto& entry) { return entry.first.starts_with(prefix); });
  if (values_.size() == before) return;
  ++version_;
  save();
}

std::vector<std::pair<std::string, std::string>> Settings::all() const {
  std::vector<std::pair<std::string, std::string>> out;
  out.reserve(defs_.size());
  for (const SettingDef& d : defs_) out.emplace_back(d.name, get(d.name));
  return out;
}

void Settings::load() {
  std::ifstream in(file_);
  if (!in) return;  // the first run: every setting at its default
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const std::string text = trim(line);
    if (text.empty() || text.front() == '#') continue;
    const auto eq = text.find('=');
    // Only the first '=' splits the line, so "a = b=c" gives a the value "b=c".
    const std::string name = eq == std::string::npos ? text : trim(std::string_view(text).substr(0, eq));
    const SettingDef* d = def(name);
    std::string normal;
    std::string why;
    if (eq == std::string::npos || !d) {
      log_.error("Settings: line " + std::to_string(number) + " of " + file_.string() + " names no setting: " + text);
      continue;
    }
    if (!normalize(*d, std::string_view(text).substr(eq + 1), normal, &why)) {
      log_.error("Settings: line " + std::to_string(number) + " of " + file_.string() + ": " + why);
      continue;
    }
    // Goes straight into the map, not through set, so loading neither raises the version nor
    // rewrites the file being read.
    if (normal != d->fallback) values_[name] = normal;
  }
}

// Rebuilds the file from values_ in the order of the definitions, so comments and skipped lines in
// the old file do not survive a save.
void Settings::save() {
  if (file_.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  const std::filesystem::path temporary = file_.string() + ".new";
  {
    std::ofstream out(temporary, std::ios::trunc);
    for (const SettingDef& d : defs_) {
      if (auto it = values_.find(d.name); it != values_.end()) out << d.name << " = " << it->second << "\n";
    }
    // Buffered text must reach the file before the stream is tested, or a full disk could go
    // unnoticed. The test also catches a failed open, and the block closes the file before the
    // rename.
    out.flush();
    if (!out) {
      log_.error("Settings: cannot write " + temporary.string() + "; the change lasts until the game closes");
      std::filesystem::remove(temporary, ec);
      return;
    }
  }
  std::filesystem::rename(temporary, file_, ec);
  if (ec) {
    log_.error("Settings: cannot replace " + file_.string() + ": " + ec.message());
    std::filesystem::remove(temporary, ec);
  }
}

}  // namespace eng
