#pragma once
// What the player sees of themself: the arms, posed by an Animator, holding the weapon in hand on
// their "weapon" socket. PlayerArt holds the models (read by the content layer at start-up);
// ViewModel, on the arms' object, keeps the arms aimed along the view and moves them as a held
// gun moves: it bobs with the walk, lags behind a turn of the view (sway), kicks back with each
// shot and dips out of the way through a reload, then comes back to its place.

#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/assets/model.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Animator;
}

namespace kit {

class CharacterMotor;
class WeaponList;

struct PlayerArt {
  std::shared_ptr<const eng::Model> arms;
  // In the weapon list's order: the knife, the eleven guns, the grenade; an empty entry keeps
  // that weapon's plain shape.
  std::vector<std::shared_ptr<const eng::Model>> weapons;
};

// How far the held gun moves: metres in the camera's space and degrees.
struct ViewMotion {
  float bob_metres = 0.014f;                   // side to side at a run; up and down half of it
  float bob_steps_per_metre = 0.75f;           // a footfall every 1.3 m
  float sway_per_degree_per_second = 0.0002f;  // metres the gun lags per degree a second the view turns
  float sway_max_metres = 0.035f;
  float kick_metres = 0.045f;         // back towards the eye per shot, per degree of the gun's climb
  float kick_degrees = 5.0f;          // muzzle up per shot, per degree of the gun's climb
  float reload_dip_metres = 0.09f;    // down at the middle of a reload
  float reload_tilt_degrees = 28.0f;  // rolled and tipped at the middle of a reload
};

class ViewModel : public eng::Component {
 public:
  std::string_view class_name() const override { return "ViewModel"; }
  void update() override;

  eng::Handle<eng::Animator> animator;
  eng::Handle<WeaponList> weapons;
  eng::Handle<CharacterMotor> motor;
  ViewMotion motion;

  // How far the motion moves the arms from their rest this frame, in the parent's space.
  glm::vec3 offset() const { return offset_; }

 private:
  void move(float dt);

  int shots_seen_ = 0;
  bool was_reloading_ = false;
  bool placed_ = false;
  glm::vec3 rest_position_{0.0f};
  glm::quat rest_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat last_view_{1.0f, 0.0f, 0.0f, 0.0f};
  float bob_phase_ = 0.0f;
  float bob_amount_ = 0.0f;
  glm::vec2 sway_{0.0f};
  float kick_ = 0.0f;  // 1 right after a shot, settling to 0
  float kick_scale_ = 1.0f;
  float reload_elapsed_ = -1.0f;
  glm::vec3 offset_{0.0f};
};

}  // namespace kit
