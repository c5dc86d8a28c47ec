/*
 * Keeps the input state that the game reads during a frame, built up by setters as device events
 * arrive. What is held (keys, mouse buttons, pad buttons) lasts until its release, while the
 * matching went-down sets, the named axes and ended touches last until end_frame(). A key or
 * button pressed and released within one frame therefore still shows as a press. The setters have
 * to run before the game's steps and end_frame() after them, or a press is missed or seen twice.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <array>

#include "engine/core/object.h"

namespace eng {

namespace {
constexpr std::array<std::string_view, 15> kPadButtons = {"a",
                                                          "b",
                                                          "x",
                                                          "y",
                                                          "back",
                                                          "guide",
                                                          "start",
                                                          "leftstick",
                                                          "rightstick",
                                                          "leftshoulder",
                                                          "rightshoulder",
                                                          "dpup",
                                                          "dpdown",
                                                          "dpleft",
                                                          "dpright"};
constexpr std::array<std::string_view, 6> kPadAxes = {"leftx",  "lefty",       "rightx",
                                                      "righty", "lefttrigger", "righttrigger"};
}  // namespace

bool is_pad_button_name(std::string_view name) {
  return std::find(kPadButtons.begin(), kPadButtons.end(), name) != kPadButtons.end();
}

bool is_pad_axis_name(std::string_view name) {
  return std::find(kPadAxes.begin(), kPadAxes.end(), name) != kPadAxes.end();
}

void Input::begin_touch(int finger_id, glm::vec2 position, bool on_ui) {
  // Keeps finger ids unique in the list, so later moves and lifts change one touch.
  std::erase_if(touches_, [finger_id](const Touch& t) { return t.finger_id == finger_id; });
  touches_.push_back({finger_id, position, glm::vec2(0.0f), TouchPhase::began, on_ui});
}

void Input::move_touch(int finger_id, glm::vec2 position) {
  for (Touch& t : touches_) {
    if (t.finger_id != finger_id || t.phase == TouchPhase::ended || t.phase == TouchPhase::canceled) continue;
    // Adds up, because several moves can arrive in one frame: from x 10 to 14 to 20 gives a delta
    // of 10, not 6.
    t.delta_position += position - t.position;
    t.position = position;
    // A touch that began this frame stays began even when it has moved, so the game does not miss
    // its start.
    if (t.phase != TouchPhase::began) t.phase = TouchPhase::moved;
  }
}

void Input::end_touch(int finger_id, bool cancelled) {
  for (Touch& t : touches_) {
    if (t.finger_id == finger_id) t.phase = cancelled ? TouchPhase::canceled : TouchPhase::ended;
  }
}

float Input::axis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

void Input::add_axis(std::string_view name, float value) {
  // Looking up by view builds no string; only the first use of a name does, since end_frame()
  // zeroes entries and leaves them in the map.
  auto it = axes_.find(name);
  if (it == axes_.end()) {
    axes_.emplace(std::string(name), value);
  } else {
    it->second += value;
  }
}

void Input::set_mouse_button(int button, bool down) {
  // Reports that change nothing are ignored, so a repeated down is not a second press.
  const bool held = mouse_buttons_.contains(button);
  if (down && !held) {
    mouse_buttons_.insert(button);
    mouse_buttons_down_.insert(button);
    if (button == 0) pressed_object_.reset();
  } else if (!down && held) {
    mouse_buttons_.erase(button);
    if (button == 0) {
      pressed_object_.reset();
      // Cleared with the release, so a caller that needs the press's answer must read it before
      // this call.
      mouse_on_ui_ = false;
    }
  }
}

void Input::set_pressed_object(Object* object) { pressed_object_ = object; }

void Input::set_key_listener(Component* listener) { key_listener_ = listener; }

// Counts as a fresh press even when the key is already held; a caller fed by key repeat checks
// key() first.
void Input::press_key(Key key) {
  keys_held_.insert(key);
  keys_down_.insert(key);
}

float Input::pad_axis(std::string_view name) const {
  auto it = pad_.axes.find(name);
  return it == pad_.axes.end() ? 0.0f : it->second;
}

// Runs for connecting too, so a new pad starts with nothing held and every axis reading 0.
void Input::set_pad_connected(bool connected) {
  pad_.connected = connected;
  // A pad pulled out while a stick was pushed must not keep the player walking.
  pad_.axes.clear();
  pad_.held.clear();
}

void Input::set_pad_button(std::string_view name, bool down) {
  if (down) {
    // Only a button newly added to held counts as pressed; a repeated down adds nothing.
    if (pad_.held.emplace(name).second) pad_.pressed.emplace(name);
  } else if (auto it = pad_.held.find(name); it != pad_.held.end()) {
    pad_.held.erase(it);
  }
}

void Input::set_pad_axis(std::string_view name, float value) {
  const bool trigger = name == "lefttrigger" || name == "righttrigger";
  pad_.axes[std::string(name)] = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

void Input::request_rumble(float strength, float seconds) {
  // Strength and length are combined separately: 0.3 for 1 second and 0.8 for 0.2 seconds become
  // 0.8 for 1 second. A negative length leaves the pending one as it is.
  rumble_.strength = std::max(rumble_.strength, std::clamp(strength, 0.0f, 1.0f));
  rumble_.seconds = std::max(rumble_.seconds, seconds);
}

Input::Rumble Input::take_rumble() {
  const Rumble taken = rumble_;
  rumble_ = {};
  return taken;
}

void Input::end_frame() {
  keys_down_.clear();
  key_name_down_.clear();
  mouse_buttons_down_.clear();
  pad_.pressed.clear();
  for (auto& [name, value] : axes_) value = 0.0f;
  // Ended touches go before the loop below marks the rest stationary; the other way round they
  // would lose their ended phase and stay in the list.
  std::erase_if(touches_,
                [](const Touch& t) { return t.phase == TouchPhase::ended || t.phase == TouchPhase::canceled; });
  for (auto& t : touches_) {
    t.phase = TouchPhase::stationary;
    t.delta_position = glm::vec2(0.0f);
  }
}

}  // namespace eng
