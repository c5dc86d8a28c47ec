#pragma once
// The frame's input as the game sees it: touches, the pointer, named axes, actions and the
// gamepad. The input router fills it from the event queue before each frame; the world clears
// the per-frame parts after it.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/handle.h"

namespace eng {

class Component;
class Object;

enum class TouchPhase { began, moved, stationary, ended, canceled };

struct Touch {
  int finger_id = 0;
  glm::vec2 position{0.0f};        // screen pixels, origin bottom left
  glm::vec2 delta_position{0.0f};  // movement since the last frame
  TouchPhase phase = TouchPhase::began;
  bool on_ui = false;  // went down on a UI control, which keeps it until it lifts
};

// What a key (or a mouse button bound like one) does; the key bindings map key names to these.
enum class Key {
  back,
  pause,
  console,
  fire,
  aim,
  reload,
  jump,
  crouch,
  grenade,
  weapon_1,
  weapon_2,
  weapon_3,
  next_weapon,
  previous_weapon,
  forward,
  backward,
  left,
  right,
  free_cursor,
};

// One gamepad as SDL's game controller API names its parts: buttons "a", "b", "x", "y", "back",
// "guide", "start", "leftstick", "rightstick", "leftshoulder", "rightshoulder", "dpup",
// "dpdown", "dpleft", "dpright"; axes "leftx", "lefty", "rightx", "righty" (-1 to 1, y down
// positive) and "lefttrigger", "righttrigger" (0 to 1).
struct Gamepad {
  bool connected = false;
  std::map<std::string, float, std::less<>> axes;
  std::set<std::string, std::less<>> held;
  std::set<std::string, std::less<>> pressed;  // went down this frame
};

bool is_pad_button_name(std::string_view name);
bool is_pad_axis_name(std::string_view name);

class Input {
 public:
  const std::vector<Touch>& touches() const { return touches_; }
  int touch_count() const { return static_cast<int>(touches_.size()); }
  const Touch& touch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
  void set_touches(std::vector<Touch> touches) { touches_ = std::move(touches); }
  // A finger went down (a finger already down with that id is replaced).
  void begin_touch(int finger_id, glm::vec2 position, bool on_ui);
  // A finger moved; ignored for a finger that is not down.
  void move_touch(int finger_id, glm::vec2 position);
  // A finger lifted (or was cancelled); it stays in touches() for this frame as ended.
  void end_touch(int finger_id, bool cancelled);

  // Named axes: "Mouse X" and "Mouse Y" give the pointer's movement this frame.
  float axis(std::string_view name) const;
  void set_axis(std::string name, float value) { axes_[std::move(name)] = value; }
  void add_axis(std::string_view name, float value);

  glm::vec2 mouse_position() const { return mouse_position_; }
  void set_mouse_position(glm::vec2 position) { mouse_position_ = position; }
  // Held this frame (0 is the primary button).
  bool mouse_button(int button) const { return mouse_buttons_.contains(button); }
  // Went down this frame.
  bool mouse_button_down(int button) const { return mouse_buttons_down_.contains(button); }
  // A fresh press of the primary button forgets the previous pressed object; its release too.
  void set_mouse_button(int button, bool down);
  // Whether the primary button's press went down on a UI control (so it is no shot).
  bool mouse_on_ui() const { return mouse_on_ui_; }
  void set_mouse_on_ui(bool on_ui) { mouse_on_ui_ = on_ui; }
  // The object whose collider the primary button went down on, as the app's picking found it;
  // null when that press hit nothing. It stays while the button is held.
  Object* pressed_object() const { return pressed_object_.get(); }
  // Set by the app's picking after the press itself has been set.
  void set_pressed_object(Object* object);

  // Held this frame.
  bool key(Key key) const { return keys_held_.contains(key); }
  // Went down this frame.
  bool key_down(Key key) const { return keys_down_.contains(key); }
  void press_key(Key key);
  void release_key(Key key) { keys_held_.erase(key); }
  // The name of the last key that went down this frame, bound or not (for rebinding); empty
  // when none did.
  const std::string& key_name_down() const { return key_name_down_; }
  void set_key_name_down(std::string name) { key_name_down_ = std::move(name); }

  // A control waiting for the next key (rebinding) takes every key itself, the back key too:
  // the menu focus leaves keys alone while it lives.
  void set_key_listener(Component* listener);
  bool key_listened() const { return static_cast<bool>(key_listener_); }

  // The gamepad (the last one connected).
  const Gamepad& pad() const { return pad_; }
  bool pad_connected() const { return pad_.connected; }
  float pad_axis(std::string_view name) const;
  bool pad_button(std::string_view name) const { return pad_.held.contains(name); }
  bool pad_button_down(std::string_view name) const { return pad_.pressed.contains(name); }
  void set_pad_connected(bool connected);
  void set_pad_button(std::string_view name, bool down);
  void set_pad_axis(std::string_view name, float value);

  // Whether the app has the player's attention (window focused, app in the foreground).
  bool has_focus() const { return has_focus_; }
  void set_focus(bool focus) { has_focus_ = focus; }

  // Whether the game wants the mouse captured (relative motion, no cursor): in a fight, not in
  // menus. The app captures it while this holds, the app has focus and no key frees it.
  void set_pointer_lock_wanted(bool wanted) { pointer_lock_wanted_ = wanted; }
  bool pointer_lock_wanted() const { return pointer_lock_wanted_; }
  // Whether the app holds the pointer captured now (set by the app, read by the game).
  bool pointer_locked() const { return pointer_locked_; }
  void set_pointer_locked(bool locked) { pointer_locked_ = locked; }

  // A shake of the device (strength 0 to 1, length in seconds) for the app to pass to the
  // gamepad's motors or the phone's vibrator; requests until the app takes them combine.
  struct Rumble {
    float strength = 0.0f;
    float seconds = 0.0f;
  };
  void request_rumble(float strength, float seconds);
  // The shake asked for since the last call (zero when none), forgetting it.
  Rumble take_rumble();
  // What take_rumble would return, without taking it.
  const Rumble& pending_rumble() const { return rumble_; }

  // Clears what lasts one frame: key, button and pad presses, axes, ended touches.
  void end_frame();

 private:
  std::vector<Touch> touches_;
  std::map<std::string, float, std::less<>> axes_;
  glm::vec2 mouse_position_{0.0f};
  std::set<int> mouse_buttons_;
  std::set<int> mouse_buttons_down_;
  bool mouse_on_ui_ = false;
  Handle<Object> pressed_object_;
  std::set<Key> keys_held_;
  std::set<Key> keys_down_;
  std::string key_name_down_;
  Handle<Component> key_listener_;
  Gamepad pad_;
  bool has_focus_ = true;
  bool pointer_lock_wanted_ = false;
  bool pointer_locked_ = false;
  Rumble rumble_;
};

}  // namespace eng
