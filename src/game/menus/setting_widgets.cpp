/*
 * Ties labels, buttons and sliders to the player's settings. The settings object holds the truth:
 * input writes to it, and each update() reads it back, so a change made elsewhere shows up without
 * any notice. Without settings the updates do nothing. A key change runs over several frames, from
 * Listen through KeyRebind::update to rebind_key.
 */
#include "game/menus/setting_widgets.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/key_bindings.h"
#include "engine/settings/settings.h"
#include "engine/text/format.h"
#include "engine/ui/widgets.h"
#include "game/audio/audio_manager.h"

namespace game {

namespace {

std::string upper(std::string text) {
  // The cast matters: std::toupper is undefined for negative char values.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

void show(const eng::Handle<eng::Text>& label, const std::string& text) {
  // Called every frame, so the label is written only when its text really changes.
  if (eng::Text* t = label.get(); t && t->text != text) t->text = text;
}

void click() {
  if (AudioManager* audio = AudioManager::Instance.get()) audio->Play("buttonclick");
}

}  // namespace

eng::Settings* player_settings(eng::World& world) { return world.settings(); }

void SettingToggle::bind_operations(eng::OperationTable& ops) { ops.add("Toggle", &SettingToggle::Toggle); }

void SettingToggle::Toggle() {
  eng::Settings* settings = player_settings(world());
  if (!settings) return;
  click();
  settings->set(setting, settings->toggle(setting) ? "off" : "on");
}

void SettingToggle::update() {
  if (eng::Settings* settings = player_settings(world())) {
    show(label, caption + ": " + (settings->toggle(setting) ? "ON" : "OFF"));
  }
}

void SettingCycle::bind_operations(eng::OperationTable& ops) { ops.add("Next", &SettingCycle::Next); }

void SettingCycle::Next() {
  eng::Settings* settings = player_settings(world());
  const eng::SettingDef* def = settings ? settings->def(setting) : nullptr;
  if (!def) return;
  const std::vector<std::string>& list = values.empty() ? def->choices : values;
  if (list.empty()) return;
  click();
  auto it = std::find(list.begin(), list.end(), settings->get(setting));
  // A value missing from the list moves to the first entry. The remainder wraps the end: with
  // three entries, index 2 gives 3 % 3 = 0.
  const std::size_t next = it == list.end() ? 0 : static_cast<std::size_t>(it - list.begin() + 1) % list.size();
  settings->set(setting, list[next]);
}

void SettingCycle::update() {
  if (eng::Settings* settings = player_settings(world())) show(label, caption + ": " + upper(settings->get(setting)));
}

void SettingSlider::start() {
  eng::Settings* settings = player_settings(world());
  const eng::SettingDef* def = settings ? settings->def(setting) : nullptr;
  eng::Slider* s = slider.get();
  if (!def || !s) return;
  s->min_value = def->min;
  s->max_value = def->max;
  // Set silently, after the range, so that filling the slider does not count as a move by the
  // player.
  s->set_value_silently(settings->number(setting));
  shown_ = s->value();
}

void SettingSlider::update() {
  eng::Settings* settings = player_settings(world());
  eng::Slider* s = slider.get();
  if (!settings || !s) return;
  // shown_ is the slider's value at the last sync, so a difference means the player moved it, and
  // that wins over a stored change. A drag to 0.456 saves 0.46; on the next frame the gap of 0.004
  // exceeds 1e-4 and the slider settles on 0.46.
  if (s->value() != shown_) {
    // Moved by the player: two decimals are as fine as anyone sets these.
    const float value = std::round(s->value() * 100.0f) / 100.0f;
    settings->set(setting, eng::format_float(value));
  } else if (const float stored = settings->number(setting); std::abs(stored - s->value()) > 1e-4f) {
    s->set_value_silently(stored);  // changed elsewhere
  }
  // Recorded after either branch, so the silent correction is not taken for a drag on the next
  // frame.
  shown_ = s->value();
  show(readout, eng::format_float(settings->number(setting)));
}

// Tries the change on a scratch set of bindings and writes to the settings only once it is
// accepted, so a refusal leaves them as they were. The reason goes to why, which may be null.
bool rebind_key(eng::Settings& settings, std::string_view action, std::string_view key, std::string* why) {
  const std::string prefix = "key.";
  const std::optional<eng::Key> wanted = eng::key_action_named(action);
  if (!wanted || !settings.def(prefix + std::string(action))) {
    if (why) *why = "no action named '" + std::string(action) + "' can be rebound";
    return false;
  }
  // The keys as they play now: the saved ones applied in order over the defaults.
  eng::KeyBindings keys;
  for (const eng::KeyAction& a : eng::key_actions()) {
    if (a.rebindable) keys.bind(a.key, settings.get(prefix + std::string(a.name)));
  }
  if (!keys.bind(*wanted, key)) {
    if (why) *why = "'" + std::string(key) + "' cannot be the " + std::string(action) + " key";
    return false;
  }
  // Compares all rebindable actions, not just the requested one, so a change the bind makes to
  // another action's key is saved too.
  for (const eng::KeyAction& a : eng::key_actions()) {
    const std::string name = prefix + std::string(a.name);
    if (a.rebindable && settings.get(name) != keys.key_for(a.key)) settings.set(name, keys.key_for(a.key));
  }
  return true;
}

void KeyRebind::bind_operations(eng::OperationTable& ops) { ops.add("Listen", &KeyRebind::Listen); }

void KeyRebind::Listen() {
  click();
  listening_ = true;
  world().input().set_key_listener(this);
  // The click that asked (a mouse button has a key name too) is not the answer.
  pressed_frame_ = time().frame_count;
}

void KeyRebind::update() {
  eng::Settings* settings = player_settings(world());
  if (!settings) return;
  const std::string name = "key." + action;
  if (listening_) {
    const std::string& key = world().input().key_name_down();
    // Strictly later: if Listen ran in frame 100, keys count from frame 101.
    if (!key.empty() && time().frame_count > pressed_frame_) {
      listening_ = false;
      world().input().set_key_listener(nullptr);
      // Escape and "acback" end the listening and keep the old key. So does a key rebind_key
      // refuses, and the label then shows the stored key again.
      if (key != "escape" && key != "acback") rebind_key(*settings, action, key);
    }
  }
  show(label, caption + ": " + (listening_ ? std::string("PRESS A KEY") : upper(settings->get(name))));
}

}  // namespace game
