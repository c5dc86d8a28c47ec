#pragma once
// Moves and turns the player from one PlayerInput per frame: the bot's when the bot is on, else
// the keyboard and mouse, the gamepad and the touch controls together. Turning yaws the player
// object and pitches the camera rig; walking sets the character motor's velocity; the trigger and
// the other buttons go to the weapon list. With auto-fire on, an enemy under the crosshair fires
// the gun too. The control settings (look speeds, inverted look, the view's width, aim assist,
// vibration) apply every frame.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "kit/player/player_input.h"

namespace kit {

class CharacterMotor;
class WeaponList;
struct ControlSettings;

class PlayerController : public eng::Component {
 public:
  std::string_view class_name() const override { return "PlayerController"; }

  void update() override;
  void on_disable() override;

  // The input applied last frame.
  const PlayerInput& last_input() const { return last_; }

  float walk_speed = 5.0f;
  float crouch_speed = 2.5f;
  float jump_speed = 6.0f;
  float mouse_sensitivity = 0.15f;        // degrees per pixel
  float pad_degrees_per_second = 180.0f;  // the right stick pushed fully
  float pad_dead_zone = 0.15f;
  float pad_curve = 2.0f;  // response exponent: fine aim near the centre, fast turns at the edge
  float aim_zoom = 0.6f;   // the view's width and turning while aiming, without a gun in hand
  float max_pitch = 80.0f;
  // Fires by itself, at the gun's rate, while an enemy is under the crosshair (not for the bot).
  bool auto_fire = false;
  eng::Handle<eng::Object> camera_rig;  // pitches; a child of the player object
  eng::Handle<WeaponList> weapons;
  float pitch_degrees() const { return pitch_; }
  bool crouching() const { return crouching_; }

  // The right stick's turn rate (-1 to 1) from its raw value: nothing inside the dead zone, then
  // a curve from 0 to 1.
  static float stick_response(float raw, float dead_zone, float curve);
  // The view's width and turning while aiming now: the gun's own zoom (a scope narrows it most).
  float aim_zoom_now() const;
  // Turning slows by this factor while the view points near a living enemy.
  float aim_assist_factor(const ControlSettings& settings) const;

 private:
  PlayerInput read_devices();
  void vibrate_on_hit(const ControlSettings& settings);
  PlayerInput last_;
  float pitch_ = 0.0f;
  bool crouching_ = false;
  float last_hit_points_ = -1.0f;
  float base_eye_height_ = -1.0f;
};

}  // namespace kit
