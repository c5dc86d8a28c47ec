#pragma once
// The models a character is drawn with and how it is posed. CharacterArt holds the loaded models
// (the content layer reads them at start-up); CharacterAnimation, on each enemy and hostage, picks
// the look when the character starts and then drives its Animator from what the character does:
// ground speed, aiming while it attacks, a recoil per shot, a flinch per hit, and once it has
// died as a ragdoll, the six limb bodies pose the skeleton.
//
// Enemy looks by weapon and skill: snipers are scouts; shotguns, submachine guns and skilled
// fighters (skill 0.7 and above) are gunners; the rest are riflemen.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/animation/animator.h"
#include "engine/assets/model.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Animator;
class ModelDescription;
}  // namespace eng

namespace kit {

struct CharacterArt {
  std::shared_ptr<const eng::Model> rifleman;
  std::shared_ptr<const eng::Model> gunner;
  std::shared_ptr<const eng::Model> scout;
  std::shared_ptr<const eng::Model> hostage;
  // The gun an enemy carries, by its weapon name ("rifle", "pistol", "smg", "shotgun", "sniper").
  std::map<std::string, std::shared_ptr<const eng::Model>, std::less<>> enemy_guns;

  // The body model for an enemy with this weapon and skill (0 to 1).
  std::shared_ptr<const eng::Model> enemy_look(std::string_view weapon, float skill) const;
  std::shared_ptr<const eng::Model> enemy_gun(std::string_view weapon) const;
};

// The ragdoll limbs' names and the joints each one carries. The torso carries the whole trunk
// (hips, spine, chest), so nothing of it is left standing where the character died.
struct LimbJoint {
  std::string_view limb;
  std::string_view joint;
};
inline constexpr LimbJoint kLimbJoints[] = {{"Torso", "hips"},   {"Torso", "spine"},     {"Torso", "chest"},
                                            {"Head", "head"},    {"ArmL", "upperarm_l"}, {"ArmR", "upperarm_r"},
                                            {"LegL", "thigh_l"}, {"LegR", "thigh_r"}};

// How many frames apart a character standing at `at` is posed, seen from an eye at `eye` looking
// along `forward`: every frame near the eye, every second frame further off, every fourth frame
// far away or behind the eye (off screen, only its shadow might show). A crowd of two hundred
// costs a fraction of its full posing that way, and no one on screen near the player moves less
// smoothly.
int animation_interval(glm::vec3 eye, glm::vec3 forward, glm::vec3 at);
inline constexpr float kFullRateDistance = 20.0f;  // metres: posed every frame within this
inline constexpr float kHalfRateDistance = 40.0f;  // metres: every second frame within this
inline constexpr float kBehindDistance = 4.0f;     // metres: behind the eye and this far, as if far away

class CharacterAnimation : public eng::Component {
 public:
  std::string_view class_name() const override { return "CharacterAnimation"; }
  void start() override;
  void update() override;

  std::shared_ptr<const CharacterArt> art;
  bool hostage = false;
  eng::Handle<eng::Animator> animator;
  eng::Handle<eng::ModelDescription> body;
  eng::Handle<eng::ModelDescription> held_gun;

 private:
  void pose_ragdoll();
  // Sets the animator's interval from where the main camera is.
  void choose_interval(eng::Animator& animator);
  eng::Handle<eng::Object> camera_;
  std::vector<eng::RagdollJoint> ragdoll_bodies_;  // kept between frames: posing a ragdoll allocates nothing

  int shots_seen_ = 0;
  double last_hit_seen_ = -1e9;
};

}  // namespace kit
