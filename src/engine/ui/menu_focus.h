#pragma once
// The menus without a pointer: a focus (drawn as a frame) that the D-pad or the arrow keys move
// from control to control, to the nearest one in that direction; A or Enter presses the focused
// button, and the back key presses the back button of the pop-up in front.
//
// A control can take the focus when a pointer could press it: an interactable button or slider of
// a navigable canvas that is the pointer's target at its centre. A pop-up's backdrop therefore
// keeps the focus inside the pop-up while it is open, and a panel's hidden parts never get it.
// The focus hides while a pointer is used; the next move shows it where it was (or on the first
// control of the panel in front) before it moves on. When a pop-up closes, the focus goes back to
// the control that had it before the pop-up opened.

#include <optional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/ui/rect_layout.h"

namespace eng {

class Component;
class UiInput;
class World;

class MenuFocus {
 public:
  enum class Direction { up, down, left, right };

  MenuFocus(World& world, const UiInput& ui) : world_(world), ui_(ui) {}

  // Moves the focus to the nearest control that way (a focused slider steps its value left and
  // right). False when no control can take the focus, so the key is the game's.
  bool move(Direction direction);
  // Presses the focused button. False when no control can take the focus.
  bool accept();
  // Presses the topmost back button nothing covers. False when there is none.
  bool back();
  // A pointer was used: the focus hides until the next move.
  void hide() { shown_ = false; }

  // The focused control while the focus shows and the control can still take it, else null.
  Component* shown() const;
  // Its rectangle on the screen (screen pixels, origin bottom left); empty when none shows.
  Rect shown_rect() const;

 private:
  struct Candidate {
    Component* control;
    Rect rect;
    int canvas;  // which top canvas it is drawn on, bottom first
  };
  // Every control that can take the focus, in drawing order.
  std::vector<Candidate> candidates() const;
  // Where a control is drawn, when it can take the focus.
  std::optional<Rect> reachable_rect(const Component& control) const;
  // The focused control among them, or the panel in front's first when it cannot take the focus.
  const Candidate* current(const std::vector<Candidate>& all);

  World& world_;
  const UiInput& ui_;
  static constexpr std::size_t kRemembered = 8;
  Handle<Component> focused_;
  std::vector<Handle<Component>> earlier_;  // focused before the pop-ups now open, oldest first
  bool shown_ = false;
};

}  // namespace eng
