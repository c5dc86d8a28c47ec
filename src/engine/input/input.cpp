#include "engine/input/input.h"

#include <algorithm>

#include "engine/core/object.h"

namespace eng {

float Input::axis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

void Input::set_mouse_button(int button, bool down) {
  const bool held = mouse_buttons_.contains(button);
  if (down && !held) {
    mouse_buttons_.insert(button);
    mouse_buttons_down_.insert(button);
    if (button == 0) pressed_object_.reset();
  } else if (!down && held) {
    mouse_buttons_.erase(button);
    if (button == 0) pressed_object_.reset();
  }
}

void Input::set_pressed_object(Object* object) { pressed_object_ = object; }

void Input::press_key(Key key) {
  keys_held_.insert(key);
  keys_down_.insert(key);
}

void Input::end_frame() {
  keys_down_.clear();
  mouse_buttons_down_.clear();
  for (auto& [name, value] : axes_) value = 0.0f;
  std::erase_if(touches_,
                [](const Touch& t) { return t.phase == TouchPhase::ended || t.phase == TouchPhase::canceled; });
  for (auto& t : touches_) {
    t.phase = TouchPhase::stationary;
    t.delta_position = glm::vec2(0.0f);
  }
}

}  // namespace eng
