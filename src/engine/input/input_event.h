#pragma once
// Device input as events, in the order they happened: what the window turns SDL's events into and
// what the console's input commands make, so both take the same road into the game.
// Positions are screen pixels with the origin at the bottom left.

#include <string>

#include <glm/vec2.hpp>

namespace eng {

struct InputEvent {
  enum class Type {
    finger_down,
    finger_move,
    finger_up,
    finger_cancel,
    mouse_motion,
    mouse_button,  // id: 0 left, 1 middle, 2 right
    mouse_wheel,   // value: notches turned, away from the player positive
    key,           // name: a key name (see normalize_key_name)
    pad_added,
    pad_removed,
    pad_button,  // name: a game controller button name
    pad_axis,    // name: a game controller axis name; value -1 to 1 (triggers 0 to 1)
    focus,       // down: gained
    resized,
  };
  Type type = Type::key;
  int id = 0;  // finger number (from 1) or mouse button
  glm::vec2 position{0.0f};
  bool positioned = true;  // false: a finger lifts where it last was
  glm::vec2 motion{0.0f};  // relative mouse motion, y up
  std::string name;
  bool down = false;
  float value = 0.0f;
  int width = 0;
  int height = 0;

  static InputEvent finger(Type type, int id, glm::vec2 position) {
    InputEvent e;
    e.type = type;
    e.id = id;
    e.position = position;
    return e;
  }
  static InputEvent key_event(std::string name, bool down) {
    InputEvent e;
    e.type = Type::key;
    e.name = std::move(name);
    e.down = down;
    return e;
  }
  static InputEvent pad_button(std::string name, bool down) {
    InputEvent e;
    e.type = Type::pad_button;
    e.name = std::move(name);
    e.down = down;
    return e;
  }
  static InputEvent pad_axis(std::string name, float value) {
    InputEvent e;
    e.type = Type::pad_axis;
    e.name = std::move(name);
    e.value = value;
    return e;
  }
  static InputEvent of(Type type, bool down = false) {
    InputEvent e;
    e.type = type;
    e.down = down;
    return e;
  }
};

}  // namespace eng
