#pragma once
// The one road of device input into the game. The window and the console's input commands push
// events onto the queue; at the start of each frame the router hands them, in order, to the UI
// (pointer presses on buttons, sliders, scroll views), to the frame's Input (touches, keys through
// the key bindings, the mouse, the gamepad) and to the world (focus, screen size).
//
// A finger or mouse press that lands on a UI control belongs to the UI until it lifts: its touch
// is marked on_ui and a mouse press on the UI fires no action. While the pointer is captured
// (relative mouse in a fight) the mouse never reaches the UI.
//
// Keys and gamepad buttons reach the menu focus first: the arrow keys, the D-pad and the left
// stick (once each time it is pushed over) move it,
// Enter and A press, and the back key (Escape, a phone's back, the gamepad's B) presses the back
// button of the pop-up in front. What the focus takes goes no further, so the panel below (or the
// game) never also acts on it; what it leaves (nothing to focus, no back button) goes on as
// before. A control listening for a key to rebind gets every key untouched.

#include <deque>
#include <functional>
#include <map>
#include <optional>

#include "engine/input/input_event.h"
#include "engine/input/key_bindings.h"
#include "engine/ui/menu_focus.h"
#include "engine/ui/ui_input.h"

namespace eng {

class Object;
class World;

class InputRouter {
 public:
  explicit InputRouter(World& world);

  void push(InputEvent event) { queue_.push_back(std::move(event)); }
  // Applies every queued event; the world calls this at the start of each frame.
  void deliver();
  std::size_t pending() const { return queue_.size(); }

  // What a mouse press hit in the 3D views of the UI, for Input::pressed_object.
  void set_picker(std::function<Object*(glm::vec2)> picker) { picker_ = std::move(picker); }

  KeyBindings& bindings() { return bindings_; }
  const KeyBindings& bindings() const { return bindings_; }
  UiInput& ui() { return ui_; }
  MenuFocus& focus() { return focus_; }
  const MenuFocus& focus() const { return focus_; }

 private:
  void apply(const InputEvent& event);
  void key(const std::string& name, bool down);
  // Whether the menu focus takes a key or gamepad button going down.
  bool focus_takes_key(const std::string& name);
  bool focus_takes_pad_button(const std::string& name);
  // The left stick pushed over in a new direction moves the menu focus once.
  void stick_moves_focus();

  World& world_;
  UiInput ui_;
  MenuFocus focus_;
  KeyBindings bindings_;
  std::deque<InputEvent> queue_;
  std::function<Object*(glm::vec2)> picker_;
  std::map<int, glm::vec2> fingers_;                // where each finger down last was
  std::optional<MenuFocus::Direction> stick_held_;  // the way the left stick is pushed over
};

}  // namespace eng
