#pragma once
// Controls of the controls panel that each show and change one of the player's settings:
//   SettingToggle  a button: on/off, its label reads "CAPTION: ON"
//   SettingCycle   a button: steps through the setting's choices (or the given values)
//   SettingSlider  a slider: a number setting, with a read-out of the value
//   KeyRebind      a button: pressed, the next key pressed becomes the action's key (Escape
//                  keeps the old one)
// Each reads the setting every frame, so a change made elsewhere (the console, the HUD's AUTO
// switch) shows at once.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Settings;
class Slider;
class Text;
}  // namespace eng

namespace game {

// The world's settings, or null.
eng::Settings* player_settings(eng::World& world);

// Binds an action ("jump") to a key in the settings. The action that had the key takes the
// action's old one and both are written, so the file always holds the keys that play and a
// restart plays the same. False, with the reason in why, for an unknown action or a key that
// cannot be taken (none, or Escape and the console key, which stay theirs).
bool rebind_key(eng::Settings& settings, std::string_view action, std::string_view key, std::string* why = nullptr);

class SettingToggle : public eng::Script<SettingToggle> {
 public:
  static constexpr std::string_view kClassName = "SettingToggle";
  static void bind_operations(eng::OperationTable& ops);

  std::string setting;
  std::string caption;
  eng::Handle<eng::Text> label;

  void Toggle();
  void update() override;
};

class SettingCycle : public eng::Script<SettingCycle> {
 public:
  static constexpr std::string_view kClassName = "SettingCycle";
  static void bind_operations(eng::OperationTable& ops);

  std::string setting;
  std::string caption;
  std::vector<std::string> values;  // empty: the setting's own choices
  eng::Handle<eng::Text> label;

  void Next();
  void update() override;
};

class SettingSlider : public eng::Script<SettingSlider> {
 public:
  static constexpr std::string_view kClassName = "SettingSlider";

  std::string setting;
  eng::Handle<eng::Slider> slider;
  eng::Handle<eng::Text> readout;

  void start() override;
  void update() override;

 private:
  float shown_ = -1.0f;
};

class KeyRebind : public eng::Script<KeyRebind> {
 public:
  static constexpr std::string_view kClassName = "KeyRebind";
  static void bind_operations(eng::OperationTable& ops);

  std::string action;  // "jump"
  std::string caption;
  eng::Handle<eng::Text> label;

  // Waits for the next key.
  void Listen();
  void update() override;
  bool listening() const { return listening_; }

 private:
  bool listening_ = false;
  std::uint64_t pressed_frame_ = 0;
};

}  // namespace game
