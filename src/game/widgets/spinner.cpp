#include "game/widgets/spinner.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "game/widgets/local_turn.h"

namespace game {

namespace {
constexpr int kPrimaryButton = 0;
constexpr float kIdleSpeed = 0.5f;
constexpr float kSpeedStep = 0.05f;
}  // namespace

void Spinner::update() {
  const eng::Input& input = world().input();
  if (input.mouse_button_down(kPrimaryButton)) {
    f_difX = 0.0f;
    return;
  }
  if (!input.mouse_button(kPrimaryButton)) {
    free_spin();
  } else {
    drag(input.axis("Mouse X"));
  }
}

void Spinner::free_spin() {
  // Both tests run in this order: a speed the subtraction takes just below the idle speed is
  // raised again in the same frame, so the idle spin settles between 0.5 and 0.55.
  if (f_difX > kIdleSpeed) f_difX -= kSpeedStep;
  if (f_difX < kIdleSpeed) f_difX += kSpeedStep;
  turn_about_up(object().transform(), f_difX * static_cast<float>(i_direction));
}

void Spinner::drag(float mouse_x) {
  f_difX = std::fabs(f_lastX - mouse_x);
  if (f_lastX < mouse_x) {
    i_direction = -1;
    turn_about_up(object().transform(), -f_difX);
  } else if (f_lastX > mouse_x) {
    i_direction = 1;
    turn_about_up(object().transform(), f_difX);
  }
  f_lastX = -mouse_x;
}

}  // namespace game
