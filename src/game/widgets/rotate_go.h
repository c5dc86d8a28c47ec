#pragma once
// A turntable for a displayed model: a finger sliding across the middle of the screen turns the
// model about its own vertical axis, and a mouse dragging over the model turns it about its own
// horizontal and vertical axes. Turns are applied once per frame.

#include <string_view>

#include "engine/core/component.h"
#include "engine/ui/rect_layout.h"

namespace game {

class rotateGO : public eng::Script<rotateGO> {
 public:
  static constexpr std::string_view kClassName = "rotateGO";

  float rotSpeed = 0.5f;  // degrees of turn per unit of input
  eng::Rect rect;         // the touch area, in screen pixels with the origin bottom left

  // Takes the touch area from the screen size of this moment; it is not recomputed later.
  void start() override;
  // Applies this frame's touch turn and, while the model is being dragged, the mouse turn.
  void update() override;

 private:
  void turn_by_touch();
  void turn_by_mouse_drag();
  bool pressed_on_model() const;
};

}  // namespace game
