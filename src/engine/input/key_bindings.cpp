/*
 * Keeps one key name per action in a map filled from a fixed table of defaults. Input looks up
 * which actions a key name triggers, and rebinding swaps names between two actions, so no two
 * actions ever share a key. Lookups compare names exactly, so a name has to be in normalised form
 * before it is looked up.
 */
#include "engine/input/key_bindings.h"

#include <algorithm>
#include <cctype>

namespace eng {

std::string normalize_key_name(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c == ' ' || c == '_') continue;
    // tolower is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char.
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

const std::vector<KeyAction>& key_actions() {
  static const std::vector<KeyAction> actions = {
      {Key::forward, "forward", "w"},
      {Key::backward, "backward", "s"},
      {Key::left, "left", "a"},
      {Key::right, "right", "d"},
      {Key::fire, "fire", "mouseleft"},
      {Key::aim, "aim", "mouseright"},
      {Key::reload, "reload", "r"},
      {Key::jump, "jump", "space"},
      {Key::crouch, "crouch", "c"},
      {Key::grenade, "grenade", "g"},
      {Key::weapon_1, "weapon1", "1"},
      {Key::weapon_2, "weapon2", "2"},
      {Key::weapon_3, "weapon3", "3"},
      {Key::next_weapon, "nextweapon", "e"},
      {Key::previous_weapon, "previousweapon", "q"},
      {Key::free_cursor, "freecursor", "leftalt"},
      {Key::pause, "pause", "p"},
      // The device's back key and the console key are the same on every keyboard.
      {Key::back, "back", "escape", false},
      {Key::console, "console", "`", false},
  };
  return actions;
}

std::optional<Key> key_action_named(std::string_view name) {
  for (const KeyAction& a : key_actions()) {
    if (a.name == name) return a.key;
  }
  return std::nullopt;
}

KeyBindings::KeyBindings() { reset(); }

// Gives every action in the table an entry, which key_for relies on: its at() throws for an action
// without one.
void KeyBindings::reset() {
  keys_.clear();
  for (const KeyAction& a : key_actions()) keys_[a.key] = std::string(a.default_key);
}

std::vector<Key> KeyBindings::actions_for(std::string_view key_name) const {
  std::vector<Key> out;
  for (const auto& [action, key] : keys_) {
    if (key == key_name) out.push_back(action);
  }
  // The phone's back key is always back.
  if (key_name == "acback" && std::find(out.begin(), out.end(), Key::back) == out.end()) out.push_back(Key::back);
  // The mouse wheel always steps through the guns, whatever keys do the same.
  if (key_name == "wheelup" && std::find(out.begin(), out.end(), Key::next_weapon) == out.end()) {
    out.push_back(Key::next_weapon);
  }
  if (key_name == "wheeldown" && std::find(out.begin(), out.end(), Key::previous_weapon) == out.end()) {
    out.push_back(Key::previous_weapon);
  }
  return out;
}

const std::string& KeyBindings::key_for(Key action) const { return keys_.at(action); }

bool KeyBindings::bind(Key action, std::string_view key_name) {
  auto rebindable = [](Key k) {
    return std::any_of(key_actions().begin(), key_actions().end(),
                       [k](const KeyAction& a) { return a.key == k && a.rebindable; });
  };
  const std::string name = normalize_key_name(key_name);
  if (!rebindable(action) || name.empty()) return false;
  // Binding jump (on "space") to "W" looks for "w", finds forward there and hands it "space", then
  // jump takes "w". As only one action can hold the name, a refusal below comes before anything
  // has changed.
  const std::string old = keys_[action];
  for (auto& [other, key] : keys_) {
    if (other == action || key != name) continue;
    if (!rebindable(other)) return false;  // Escape and the console key stay theirs
    key = old;
  }
  keys_[action] = name;
  return true;
}

}  // namespace eng
