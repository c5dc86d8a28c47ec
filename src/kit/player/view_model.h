#pragma once
// What the player sees of themself: the arms and the weapon in hand. ViewModel, on the arms'
// object, places the weapon in hand by the points its model carries ("hip": the eye with the
// weapon at the hip, "sight": the eye aimed down its sights, "grip" and "support": where the
// right and left palms go) and turns the arms' shoulders and elbows so that both palms land on
// them. The weapon bobs with the walk, lags behind a turn of the view (sway), kicks back with
// each shot (the knife stabs, the grenade is thrown), rises into view when drawn and dips through a reload while the
// left hand takes the magazine out, lowers it out of view and brings a fresh one back (or fetches a round and
// pushes it in, on a gun loaded by hand); aiming brings its sights to the view's centre. PlayerArt holds the models
// (read by the content layer at start-up).

#include <memory>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/assets/model.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "kit/player/held_weapon_art.h"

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
  // The same in hand, each split into the gun and the part a reload moves (split_reload_part);
  // empty holds the weapons whole.
  std::vector<HeldWeaponArt> held;
  // The view through a telescopic sight, drawn in place of the arms and gun while a gun with a
  // "scope" point is aimed; none keeps the gun's own sight.
  std::shared_ptr<const eng::Model> scope;
};

// How far the held weapon moves: metres in the camera's space, degrees and seconds.
struct ViewMotion {
  float bob_metres = 0.012f;                   // side to side at a run; up and down half of it
  float bob_steps_per_metre = 0.75f;           // a footfall every 1.3 m
  float sway_per_degree_per_second = 0.0002f;  // metres the gun lags per degree a second the view turns
  float sway_max_metres = 0.03f;
  float kick_metres = 0.035f;         // back towards the eye per shot, per degree of the gun's climb
  float kick_degrees = 4.0f;          // muzzle up per shot, per degree of the gun's climb
  // At the middle of a reload the gun comes up and in towards the view's centre and rolls its
  // underside (the magazine well) towards the eye, the muzzle raised a little.
  glm::vec3 reload_shift_metres{-0.05f, 0.06f, 0.03f};
  float reload_roll_degrees = 38.0f;
  float reload_pitch_degrees = 10.0f;
  float aim_seconds = 0.18f;          // from the hip to the sights
  float draw_drop_metres = 0.16f;     // how far below its place a weapon starts when drawn
  float aimed_motion = 0.25f;         // the share of bob and sway left while aiming
};

// The muzzle of the weapon in hand as the first-person pass draws it, placed in the world's view
// (see eng::hand_point_in_world), and the way its barrel points there.
struct DrawnMuzzle {
  glm::vec3 position{0.0f};
  glm::vec3 direction{0.0f, 0.0f, -1.0f};
};

// The tag of the object under a weapon's model that shows the part its reload moves.
inline constexpr const char* kReloadPartTag = "reload part";

class ViewModel : public eng::Component {
 public:
  std::string_view class_name() const override { return "ViewModel"; }
  void update() override;
  void late_update() override;

  eng::Handle<eng::Animator> animator;
  eng::Handle<WeaponList> weapons;
  eng::Handle<CharacterMotor> motor;
  // The object that shows the view through a scope (inactive until wanted), if any.
  eng::Handle<eng::Object> scope_view;
  ViewMotion motion;

  // How far the motion moves the weapon from its place this frame, in the camera's space.
  glm::vec3 offset() const { return offset_; }
  // How far the weapon in hand is raised to its sights: 0 at the hip, 1 aimed.
  float aimed() const { return aimed_; }
  // Whether the view is through the scope of the gun in hand now (then the arms and gun are hidden).
  bool through_scope() const { return through_scope_; }
  // The muzzle of the weapon in hand now, or nothing without a weapon model with a muzzle.
  std::optional<DrawnMuzzle> muzzle() const;

 private:
  void move(float dt);
  eng::Object* weapon_model() const;
  // Places the held weapon's reload part through a reload (share of it done, below 0 when none)
  // and returns where the left palm goes, in the weapon root's space, given the weapon's placement
  // there and the palm's place on it; nothing for a weapon without a reload part.
  std::optional<glm::mat4> carry_reload_part(eng::Object& held, const eng::Model& model, const glm::mat4& placed,
                                             float share, const glm::mat4& support_palm);
  void show_scope(bool through, eng::Object* held);

  int shots_seen_ = 0;
  int grenades_seen_ = 0;
  int weapon_seen_ = -1;
  bool was_reloading_ = false;
  bool placed_ = false;
  glm::mat4 arms_rest_{1.0f};  // the arms' place under the weapon root, set by the rig
  glm::quat last_view_{1.0f, 0.0f, 0.0f, 0.0f};
  float bob_phase_ = 0.0f;
  float bob_amount_ = 0.0f;
  glm::vec2 sway_{0.0f};
  float kick_ = 0.0f;  // 1 right after a shot, settling to 0
  float kick_scale_ = 1.0f;
  float reload_elapsed_ = -1.0f;
  float draw_elapsed_ = -1.0f;
  float aimed_ = 0.0f;
  bool through_scope_ = false;
  eng::Handle<eng::Object> scoped_;  // the gun hidden while looking through its scope
  glm::vec3 offset_{0.0f};
};

}  // namespace kit
