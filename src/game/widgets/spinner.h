#pragma once
// A flywheel for a displayed model: it follows a horizontal mouse drag, keeps spinning after the
// release in the direction of the last drag, and settles to an idle spin of 0.5 to 0.55 degrees a
// frame.

#include <string_view>

#include "engine/core/component.h"

namespace game {

class Spinner : public eng::Script<Spinner> {
 public:
  static constexpr std::string_view kClassName = "Spinner";

  float f_lastX = 0.0f;  // the negated "Mouse X" of the previous dragging frame
  float f_difX = 0.5f;   // current turn per frame, degrees
  int i_direction = 1;   // sign of the free spin: 1 or -1

  // Stops on a press, follows a drag, or spins freely towards the idle speed.
  void update() override;

 private:
  void free_spin();
  void drag(float mouse_x);
};

}  // namespace game
