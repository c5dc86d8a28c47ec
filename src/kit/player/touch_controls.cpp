#include "kit/player/touch_controls.h"

#include "engine/core/world.h"

namespace kit {

namespace {
bool inside(const TouchControls::RoundButton& b, glm::vec2 p) { return glm::length(p - b.centre) <= b.radius; }
}  // namespace

void TouchControls::add_to(PlayerInput& input, const eng::Input& devices) {
  const eng::Screen& screen = world().screen();
  const glm::vec2 to_reference(1280.0f / static_cast<float>(std::max(screen.width, 1)),
                               720.0f / static_cast<float>(std::max(screen.height, 1)));
  bool stick_seen = false;
  for (const eng::Touch& t : devices.touches()) {
    const glm::vec2 p = t.position * to_reference;
    const bool ending = t.phase == eng::TouchPhase::ended || t.phase == eng::TouchPhase::canceled;
    if (t.finger_id == stick_finger_) {
      stick_seen = !ending;
      if (!ending) {
        glm::vec2 offset = (p - stick_origin_) / stick_radius;
        if (glm::length(offset) > 1.0f) offset = glm::normalize(offset);
        input.move += offset;
      }
      if (ending) stick_finger_ = -1;
      continue;
    }
    if (t.phase == eng::TouchPhase::began) {
      if (inside(reload, p)) input.reload = true;
      if (inside(grenade, p)) input.throw_grenade = true;
      if (p.x < 640.0f && stick_finger_ < 0) {
        stick_finger_ = t.finger_id;
        stick_origin_ = p;
        stick_seen = true;
        continue;
      }
    }
    if (!ending && inside(fire, p)) input.fire = true;
    if (p.x >= 640.0f && t.phase == eng::TouchPhase::moved) {
      input.look += t.delta_position * to_reference * look_degrees_per_pixel;
    }
  }
  if (!stick_seen) stick_finger_ = -1;
}

}  // namespace kit
