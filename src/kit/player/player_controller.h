#pragma once
// Moves and turns the player from one PlayerInput per frame: the bot's when the bot is on, else
// the keyboard, mouse and touch controls. Turning yaws the player object and pitches the camera
// rig; walking sets the character motor's velocity; the trigger and the other buttons go to the
// weapon list. With auto-fire on, an enemy under the crosshair fires the gun too.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "kit/player/player_input.h"

namespace kit {

class CharacterMotor;
class WeaponList;

class PlayerController : public eng::Component {
 public:
  std::string_view class_name() const override { return "PlayerController"; }

  void update() override;

  // The input applied last frame.
  const PlayerInput& last_input() const { return last_; }

  float walk_speed = 5.0f;
  float mouse_sensitivity = 0.15f;  // degrees per pixel
  float max_pitch = 80.0f;
  // Fires by itself, at the gun's rate, while an enemy is under the crosshair (not for the bot).
  bool auto_fire = false;
  eng::Handle<eng::Object> camera_rig;  // pitches; a child of the player object
  eng::Handle<WeaponList> weapons;
  float pitch_degrees() const { return pitch_; }

 private:
  PlayerInput read_devices() const;
  PlayerInput last_;
  float pitch_ = 0.0f;
};

}  // namespace kit
