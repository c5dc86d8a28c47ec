#include "game/widgets/rotate_go.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "game/widgets/local_turn.h"

namespace game {

namespace {
constexpr float kMouseTurnFactor = 0.017453292f;  // π/180: scales the mouse turn down
constexpr int kPrimaryButton = 0;
}  // namespace

void rotateGO::start() {
  const eng::Screen& screen = world().screen();
  const auto width = static_cast<float>(screen.width);
  const auto height = static_cast<float>(screen.height);
  rect = {0.175f * width, 0.2f * height, 0.65f * width, 0.6f * height};
}

void rotateGO::update() {
  turn_by_touch();
  turn_by_mouse_drag();
}

void rotateGO::turn_by_touch() {
  const eng::Input& input = world().input();
  // Only the first finger counts; a second one never turns the model.
  if (input.touch_count() == 0) return;
  const eng::Touch& touch = input.touch(0);
  if (touch.phase != eng::TouchPhase::moved) return;
  if (!rect.contains(touch.position)) return;
  turn_about_up(object().transform(), -touch.delta_position.x * rotSpeed);
}

void rotateGO::turn_by_mouse_drag() {
  const eng::Input& input = world().input();
  // The drag runs on the frames after the press, while the button stays held.
  if (!input.mouse_button(kPrimaryButton) || input.mouse_button_down(kPrimaryButton)) return;
  if (!pressed_on_model()) return;
  eng::Transform& transform = object().transform();
  turn_about_right(transform, input.axis("Mouse Y") * rotSpeed * kMouseTurnFactor);
  turn_about_up(transform, -input.axis("Mouse X") * rotSpeed * kMouseTurnFactor);
}

bool rotateGO::pressed_on_model() const {
  // The model's collider may sit on the model's own object or on a piece below it.
  for (const eng::Object* o = world().input().pressed_object(); o; o = o->parent()) {
    if (o == &object()) return true;
  }
  return false;
}

}  // namespace game
