#pragma once
// Which key does what: one key name per action, rebindable by the player. Key names are SDL's
// names in lower case without spaces ("w", "space", "escape", "leftalt", "1"), and "mouseleft",
// "mouseright" and "mousemiddle" for the mouse buttons.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"

namespace eng {

// Lower case, spaces and underscores dropped: "Left Alt" and "left_alt" are "leftalt".
std::string normalize_key_name(std::string_view name);

struct KeyAction {
  Key key;
  std::string_view name;         // the action's name in settings ("jump")
  std::string_view default_key;  // its key out of the box
  bool rebindable = true;
};

// Every action with its name and default key, in the order the settings panel lists them.
const std::vector<KeyAction>& key_actions();
std::optional<Key> key_action_named(std::string_view name);

class KeyBindings {
 public:
  KeyBindings();

  // The actions a key name triggers (usually one; none for an unbound key).
  std::vector<Key> actions_for(std::string_view key_name) const;
  // The key bound to an action.
  const std::string& key_for(Key action) const;
  // Binds an action to a key; the key's previous action (if rebindable) takes the action's old
  // key, so no action is left without one. False for an action that cannot be rebound.
  bool bind(Key action, std::string_view key_name);
  void reset();

 private:
  std::map<Key, std::string> keys_;
};

}  // namespace eng
