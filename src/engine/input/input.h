#pragma once
// The frame's input as the game sees it: touches, the pointer, named axes and keys.
// The app (window or console) fills it before each frame; the world clears the per-frame parts.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/handle.h"

namespace eng {

class Object;

enum class TouchPhase { began, moved, stationary, ended, canceled };

struct Touch {
  int finger_id = 0;
  glm::vec2 position{0.0f};        // screen pixels, origin bottom left
  glm::vec2 delta_position{0.0f};  // movement since the last frame
  TouchPhase phase = TouchPhase::began;
};

enum class Key { back, pause, console, fire, reload, jump, crouch, grenade, forward, backward, left, right };

class Input {
 public:
  const std::vector<Touch>& touches() const { return touches_; }
  int touch_count() const { return static_cast<int>(touches_.size()); }
  const Touch& touch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
  void set_touches(std::vector<Touch> touches) { touches_ = std::move(touches); }

  // Named axes: "Mouse X" and "Mouse Y" give the pointer's movement this frame.
  float axis(std::string_view name) const;
  void set_axis(std::string name, float value) { axes_[std::move(name)] = value; }

  glm::vec2 mouse_position() const { return mouse_position_; }
  void set_mouse_position(glm::vec2 position) { mouse_position_ = position; }
  // Held this frame (0 is the primary button).
  bool mouse_button(int button) const { return mouse_buttons_.contains(button); }
  // Went down this frame.
  bool mouse_button_down(int button) const { return mouse_buttons_down_.contains(button); }
  // A fresh press of the primary button forgets the previous pressed object; its release too.
  void set_mouse_button(int button, bool down);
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

  // Clears what lasts one frame: key and mouse-button presses, axes, ended touches.
  void end_frame();

 private:
  std::vector<Touch> touches_;
  std::map<std::string, float, std::less<>> axes_;
  glm::vec2 mouse_position_{0.0f};
  std::set<int> mouse_buttons_;
  std::set<int> mouse_buttons_down_;
  Handle<Object> pressed_object_;
  std::set<Key> keys_held_;
  std::set<Key> keys_down_;
};

}  // namespace eng
