#pragma once
// Pointer input to the UI: mouse buttons and fingers, in screen pixels with the origin at the
// bottom left (as eng::Touch), acting on the world's widgets with the rectangles the painter draws.
//
// What a pointer hits is the topmost element under it that takes the pointer: an interactable
// button or slider, a scroll view, or a visible image (alpha > 0). Images and scroll views pass
// the pointer to the nearest control above them in the tree (an icon on a button presses the
// button), and a visible image with no control above it blocks what lies below (a panel's
// backdrop keeps clicks off the panel under it). A button or slider that is not interactable,
// with everything below it, lets the pointer through.
//
// A button is pressed on release when the pointer is still over it. A slider follows the pointer
// from the moment it goes down. A scroll view is dragged while the pointer is held; a press on a
// button inside one turns into a drag once it moves further than a small threshold.

#include <map>

#include <glm/vec2.hpp>

#include "engine/core/handle.h"

namespace eng {

class Button;
class Component;
class ScrollView;
class Slider;
class World;

class UiInput {
 public:
  // Pointer movement (screen pixels at 720 high) before a press inside a scroll view becomes a drag.
  static constexpr float kDragThreshold = 12.0f;

  explicit UiInput(World& world) : world_(world) {}

  // The pointer (any id: a mouse button, a finger) went down at position.
  void pointer_down(int pointer, glm::vec2 position);
  void pointer_move(int pointer, glm::vec2 position);
  void pointer_up(int pointer, glm::vec2 position);
  // The pointer went away without a release (a touch cancelled): nothing is pressed.
  void pointer_cancel(int pointer);

  // Whether the pointer went down on the UI and is still held (the game should not also aim
  // or fire with it).
  bool captured(int pointer) const { return presses_.contains(pointer); }
  // The control the pointer would reach at position (Button, Slider or ScrollView), or null.
  Component* target_at(glm::vec2 position) const { return hit_test(position).control; }

 private:
  struct Press {
    Handle<Button> button;
    Handle<Slider> slider;
    Handle<ScrollView> scroll;
    glm::vec2 start{0.0f};
    glm::vec2 last{0.0f};
  };
  struct Hit {
    bool on_ui = false;  // something of the UI took the pointer
    Component* control = nullptr;
  };
  Hit hit_test(glm::vec2 position) const;
  void slide(Slider& slider, glm::vec2 position) const;
  float screen_scale() const;

  World& world_;
  std::map<int, Press> presses_;
};

}  // namespace eng
