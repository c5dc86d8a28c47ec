/*
 * Turns one frame of input into the player's view, walk and weapon commands. Each update takes a
 * PlayerInput from the bot or from the devices, slows the devices' look for aim assist and aiming,
 * then applies it to the player's yaw and the rig's pitch. Movement comes after turning, so
 * walking follows the new heading. The weapon list receives the stance first and the trigger and
 * buttons last. Pitch, crouching, the last hit points and the standing eye height carry over
 * between frames.
 */
#include "kit/player/player_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/camera_description.h"
#include "kit/bot/player_bot.h"
#include "kit/characters/enemy_ai.h"
#include "kit/characters/npc_damage.h"
#include "kit/physics/character_motor.h"
#include "kit/player/camera.h"
#include "kit/player/control_settings.h"
#include "kit/player/player_status.h"
#include "kit/player/touch_controls.h"
#include "kit/weapons/weapon_list.h"

namespace kit {

namespace {
// Aim assist works within this angle of the view's centre.
constexpr float kAssistDegrees = 6.0f;
// Aim assist measures the angle to this point above the enemy's position, not to the position
// itself.
constexpr glm::vec3 kChest{0.0f, 1.2f, 0.0f};
// A hit shakes the device this long, harder for bigger hits.
constexpr float kRumbleSeconds = 0.2f;
constexpr float kCrouchEyeDrop = 0.6f;
}  // namespace

float PlayerController::stick_response(float raw, float dead_zone, float curve) {
  const float magnitude = std::abs(raw);
  // The second test also keeps the division below from dividing by zero.
  if (magnitude <= dead_zone || dead_zone >= 1.0f) return 0.0f;
  const float t = std::min((magnitude - dead_zone) / (1.0f - dead_zone), 1.0f);
  // With a dead zone of 0.15 and a curve of 2, a raw value of 0.575 gives t = 0.425 / 0.85 = 0.5
  // and a response of 0.25. The sign of raw is put back at the end.
  return std::copysign(std::pow(t, std::max(curve, 0.1f)), raw);
}

float PlayerController::aim_assist_factor(const ControlSettings& settings) const {
  if (!settings.aim_assist || settings.aim_assist_strength <= 0.0f) return 1.0f;
  const eng::Object* rig = camera_rig.get();
  if (!rig) return 1.0f;
  const glm::vec3 eye = rig->world_position();
  // Built from the player's and the rig's own rotations alone, so it relies on the rig being a
  // direct child of the player.
  const glm::quat view = object().transform().rotation * rig->transform().rotation;
  const glm::vec3 forward = view * glm::vec3(0, 0, -1);
  for (EnemyAi* ai : world().active_components<EnemyAi>()) {
    auto* npc = ai->object().get_component<NpcDamage>();
    if (!npc || npc->dead()) continue;
    const glm::vec3 to = ai->object().world_position() + kChest - eye;
    const float distance = glm::length(to);
    if (distance < 1e-3f) continue;
    // Rounding can push the dot product just past 1, where acos has no result, hence the clamp.
    const float angle = glm::degrees(std::acos(std::clamp(glm::dot(forward, to / distance), -1.0f, 1.0f)));
    // Strength 0.5 gives 1 - 0.35 = 0.65. Full strength still leaves 0.3, so assist alone never
    // stops the view turning.
    if (angle <= kAssistDegrees) return 1.0f - 0.7f * std::clamp(settings.aim_assist_strength, 0.0f, 1.0f);
  }
  return 1.0f;
}

PlayerInput PlayerController::read_devices() {
  eng::Input& in = world().input();
  const ControlSettings& settings = control_settings(world());
  PlayerInput input;
  // Keyboard and mouse.
  if (in.key(eng::Key::forward)) input.move.y += 1.0f;
  if (in.key(eng::Key::backward)) input.move.y -= 1.0f;
  if (in.key(eng::Key::right)) input.move.x += 1.0f;
  if (in.key(eng::Key::left)) input.move.x -= 1.0f;
  // The mouse turns the view only while it is captured; a free cursor is for the buttons.
  if (in.pointer_locked()) {
    // Mouse movement is already an amount per frame, so unlike the stick it is not multiplied by
    // frame time.
    input.look = glm::vec2(in.axis("Mouse X"), in.axis("Mouse Y")) * mouse_sensitivity * settings.mouse_sensitivity;
  }
  input.fire = in.key(eng::Key::fire);
  input.aim = in.key(eng::Key::aim);
  input.reload = in.key_down(eng::Key::reload);
  input.jump = in.key_down(eng::Key::jump);
  // Crouch is a toggle, so it reads the press; reading the held key would flip it every frame.
  input.crouch = in.key_down(eng::Key::crouch);
  // The grenade key is the HUD's: it throws and counts the stored grenade.
  input.next_weapon = in.key_down(eng::Key::next_weapon);
  input.previous_weapon = in.key_down(eng::Key::previous_weapon);
  if (in.key_down(eng::Key::weapon_1)) input.weapon_slot = 0;
  if (in.key_down(eng::Key::weapon_2)) input.weapon_slot = 1;
  if (in.key_down(eng::Key::weapon_3)) input.weapon_slot = 2;

  // Gamepad: SDL's sticks count y downwards.
  if (in.pad_connected()) {
    glm::vec2 stick(in.pad_axis("leftx"), -in.pad_axis("lefty"));
    // The stick adds to the keys, so the sum can be longer than 1; update() shortens it.
    if (glm::length(stick) > pad_dead_zone) input.move += stick;
    // Unscaled time keeps the turn rate the same when the game's time scale changes.
    const float turn = pad_degrees_per_second * settings.pad_sensitivity * time().unscaled_delta_time;
    input.look += glm::vec2(stick_response(in.pad_axis("rightx"), pad_dead_zone, pad_curve),
                            -stick_response(in.pad_axis("righty"), pad_dead_zone, pad_curve)) *
                  turn;
    input.fire = input.fire || in.pad_axis("righttrigger") > 0.5f;
    input.aim = input.aim || in.pad_axis("lefttrigger") > 0.5f;
    input.next_weapon = input.next_weapon || in.pad_button_down("rightshoulder");
    input.previous_weapon = input.previous_weapon || in.pad_button_down("leftshoulder");
    input.jump = input.jump || in.pad_button_down("a");
    input.crouch = input.crouch || in.pad_button_down("b");
    input.reload = input.reload || in.pad_button_down("x");
    input.throw_grenade = input.throw_grenade || in.pad_button_down("y");
  }

  if (auto* touch = object().get_component<TouchControls>(); touch && touch->is_active_and_enabled()) {
    touch->add_to(input, in);
  }
  // Comes after every device has added its look, so all of them are inverted alike.
  if (settings.invert_y) input.look.y = -input.look.y;
  return input;
}

void PlayerController::vibrate_on_hit(const ControlSettings& settings) {
  auto* status = object().get_component<PlayerStatus>();
  if (!status) return;
  const float now = status->hit_points;
  // The stored value starts at -1, so the first reading only sets the baseline and causes no
  // rumble.
  if (last_hit_points_ >= 0.0f && now < last_hit_points_ && settings.vibration) {
    const float share = (last_hit_points_ - now) / std::max(status->max_hit_points, 1.0f);
    // Losing 25 of 100 hit points gives 0.35 + 0.5 = 0.85; a loss of 32.5 or more reaches full
    // strength.
    world().input().request_rumble(std::clamp(0.35f + share * 2.0f, 0.0f, 1.0f), kRumbleSeconds);
  }
  // Stored even with vibration off or after healing, so the next loss is measured from the current
  // value.
  last_hit_points_ = now;
}

float PlayerController::aim_zoom_now() const {
  const WeaponList* list = weapons.get();
  const Weapon* w = list ? list->current() : nullptr;
  return w && w->kind == WeaponKind::gun ? list->aim_zoom() : aim_zoom;
}

// No update runs while disabled, so the capture wish has to be withdrawn here.
void PlayerController::on_disable() { world().input().set_pointer_lock_wanted(false); }

void PlayerController::update() {
  eng::Object& self = object();
  const ControlSettings& settings = control_settings(world());
  // The mouse is captured while the fight runs, and free again in menus and under a pause.
  world().input().set_pointer_lock_wanted(time().time_scale > 0.0f);
  PlayerBot* bot = self.get_component<PlayerBot>();
  const bool bot_plays = bot && bot->is_active_and_enabled();
  PlayerInput input = bot_plays ? bot->decide() : read_devices();
  if (!bot_plays) {
    // Applies to the devices only; the bot's look is used exactly as it decided it.
    const float slow = aim_assist_factor(settings) * (input.aim ? aim_zoom_now() : 1.0f);
    input.look *= slow;
  }
  vibrate_on_hit(settings);

  // Turning: yaw on the player, pitch on the camera rig.
  self.transform().rotation =
      glm::normalize(glm::angleAxis(glm::radians(-input.look.x), glm::vec3(0, 1, 0)) * self.transform().rotation);
  // Recoil is kept out of pitch_, so the player's own aim is unchanged once the kick has settled.
  pitch_ = std::clamp(pitch_ + input.look.y, -max_pitch, max_pitch);
  if (input.crouch) crouching_ = !crouching_;
  WeaponList* list = weapons.get();
  // The gun's climb rides on the rig over the player's own aim and settles back by itself.
  const glm::vec2 kick = list ? list->recoil().kick_degrees() : glm::vec2(0.0f);
  const float zoom = input.aim ? aim_zoom_now() : 1.0f;
  if (eng::Object* rig = camera_rig.get()) {
    rig->transform().rotation = glm::angleAxis(glm::radians(-kick.x), glm::vec3(0, 1, 0)) *
                                glm::angleAxis(glm::radians(std::min(pitch_ + kick.y, 89.0f)), glm::vec3(1, 0, 0));
    // Read once, before the line below first writes the same field; reading it again while
    // crouched would lower the eye further each time.
    if (base_eye_height_ < 0.0f) base_eye_height_ = rig->transform().position.y;
    rig->transform().position.y = base_eye_height_ - (crouching_ ? kCrouchEyeDrop : 0.0f);
    if (eng::Object* cam = rig->child("MainCamera")) {
      if (auto* camera = cam->get_component<Camera>()) {
        // Worked out from the setting each frame, so zoom never accumulates: 60 degrees at a zoom
        // of 0.6 is 36.
        camera->field_of_view = settings.field_of_view * zoom;
        // The renderer draws through the lens, so the view's width (and the aim's zoom) shows.
        if (auto* lens = cam->get_component<eng::CameraDescription>()) lens->field_of_view = camera->field_of_view;
      }
    }
  }

  if (auto* motor = self.get_component<CharacterMotor>()) {
    glm::vec2 move = input.move;
    // Forward and right together have length 1.41 and would walk faster; shorter stick input keeps
    // its length for slow walking.
    if (glm::length(move) > 1.0f) move = glm::normalize(move);
    const glm::quat yaw = self.transform().rotation;
    const glm::vec3 forward = yaw * glm::vec3(0, 0, -1);
    const glm::vec3 right = yaw * glm::vec3(1, 0, 0);
    glm::vec3 velocity = (forward * move.y + right * move.x) * (crouching_ ? crouch_speed : walk_speed);
    velocity.y = 0.0f;
    motor->velocity = velocity;
    // The crouch toggle has already been applied, so pressing both while standing crouches without
    // a jump.
    if (input.jump && !crouching_) motor->jump(jump_speed);
    if (list) {
      list->set_stance({.aiming = input.aim,
                        .crouching = crouching_,
                        .moving = glm::length(move) > 0.1f,
                        .airborne = !motor->grounded()});
    }
  }

  if (list) {
    // Sent every frame, so the list learns of a release as well as a pull.
    list->set_trigger(input.fire);
    // Auto-fire shoots at the gun's own rate, semi-automatic or not; the bot pulls its own trigger.
    if (auto_fire && !bot_plays && !input.fire && list->enemy_in_sights()) list->fire();
    if (input.reload) list->reload();
    if (input.next_weapon) list->next_weapon();
    if (input.previous_weapon) list->previous_weapon();
    // The default slot of -1 matches none of these, so the current weapon stays.
    if (input.weapon_slot == 0) list->switch_to(list->first_weapon);
    if (input.weapon_slot == 1) list->switch_to(WeaponList::kMelee);
    if (input.weapon_slot == 2) list->switch_to(WeaponList::kGrenade);
    if (input.throw_grenade) list->throw_grenade();
  }
  // Kept after the slowing above, so last_input() reports the look that was actually applied.
  last_ = input;
}

}  // namespace kit
