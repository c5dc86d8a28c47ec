#include "kit/player/player_controller.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "kit/bot/player_bot.h"
#include "kit/physics/character_motor.h"
#include "kit/player/touch_controls.h"
#include "kit/weapons/weapon_list.h"

namespace kit {

PlayerInput PlayerController::read_devices() const {
  const eng::Input& in = world().input();
  PlayerInput input;
  if (in.key(eng::Key::forward)) input.move.y += 1.0f;
  if (in.key(eng::Key::backward)) input.move.y -= 1.0f;
  if (in.key(eng::Key::right)) input.move.x += 1.0f;
  if (in.key(eng::Key::left)) input.move.x -= 1.0f;
  input.look = glm::vec2(in.axis("Mouse X"), in.axis("Mouse Y")) * mouse_sensitivity;
  input.fire = in.key(eng::Key::fire) || in.mouse_button(0);
  input.reload = in.key_down(eng::Key::reload);
  input.jump = in.key_down(eng::Key::jump);
  if (auto* touch = object().get_component<TouchControls>(); touch && touch->is_active_and_enabled()) {
    touch->add_to(input, in);
  }
  return input;
}

void PlayerController::update() {
  eng::Object& self = object();
  PlayerBot* bot = self.get_component<PlayerBot>();
  const bool bot_plays = bot && bot->is_active_and_enabled();
  PlayerInput input = bot_plays ? bot->decide() : read_devices();

  // Turning: yaw on the player, pitch on the camera rig.
  self.transform().rotation =
      glm::normalize(glm::angleAxis(glm::radians(-input.look.x), glm::vec3(0, 1, 0)) * self.transform().rotation);
  pitch_ = std::clamp(pitch_ + input.look.y, -max_pitch, max_pitch);
  if (eng::Object* rig = camera_rig.get()) {
    rig->transform().rotation = glm::angleAxis(glm::radians(pitch_), glm::vec3(1, 0, 0));
  }

  if (auto* motor = self.get_component<CharacterMotor>()) {
    glm::vec2 move = input.move;
    if (glm::length(move) > 1.0f) move = glm::normalize(move);
    const glm::quat yaw = self.transform().rotation;
    const glm::vec3 forward = yaw * glm::vec3(0, 0, -1);
    const glm::vec3 right = yaw * glm::vec3(1, 0, 0);
    glm::vec3 velocity = (forward * move.y + right * move.x) * walk_speed;
    velocity.y = 0.0f;
    motor->velocity = velocity;
  }

  if (WeaponList* list = weapons.get()) {
    list->set_trigger(input.fire);
    // Auto-fire shoots at the gun's own rate, semi-automatic or not; the bot pulls its own trigger.
    if (auto_fire && !bot_plays && !input.fire && list->enemy_in_sights()) list->fire();
    if (input.reload) list->reload();
    if (input.next_weapon) list->next_weapon();
    if (input.throw_grenade) list->throw_grenade();
  }
  last_ = input;
}

}  // namespace kit
