/*
 * Gives characters their models and drives their animators from game state. At start a character
 * takes its body and gun from the shared art. Each update then either hands the active ragdoll's
 * limb poses to the animator, or passes on speed, aiming, shots and hits at an update interval
 * chosen from the camera's distance and facing.
 */
#include "kit/characters/character_art.h"

#include <glm/geometric.hpp>

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/model_description.h"
#include "engine/render/scene_view.h"
#include "kit/characters/enemy_ai.h"
#include "kit/characters/npc_damage.h"
#include "kit/characters/ragdoll.h"
#include "kit/physics/character_motor.h"
#include "kit/physics/pose.h"

namespace kit {

std::shared_ptr<const eng::Model> CharacterArt::enemy_look(std::string_view weapon, float skill) const {
  // The weapon is tested before the skill: a sniper of skill 0.9 is still a scout, while a rifle
  // at 0.7 gives the gunner.
  if (weapon == "sniper") return scout;
  if (weapon == "shotgun" || weapon == "smg" || skill >= 0.7f) return gunner;
  return rifleman;
}

std::shared_ptr<const eng::Model> CharacterArt::enemy_gun(std::string_view weapon) const {
  if (auto it = enemy_guns.find(weapon); it != enemy_guns.end()) return it->second;
  if (auto it = enemy_guns.find("rifle"); it != enemy_guns.end()) return it->second;
  return nullptr;
}

int animation_interval(glm::vec3 eye, glm::vec3 forward, glm::vec3 at) {
  const glm::vec3 to = at - eye;
  const float distance = glm::length(to);
  if (distance > kHalfRateDistance) return 4;
  // A negative dot product means the point lies behind the viewer.
  if (distance > kBehindDistance && glm::dot(to, forward) < 0.0f) return 4;
  return distance > kFullRateDistance ? 2 : 1;
}

void CharacterAnimation::choose_interval(eng::Animator& animator) {
  if (!camera_) camera_ = world().find_with_tag("MainCamera");
  const eng::Object* camera = camera_.get();
  animator.set_update_interval(
      camera ? animation_interval(camera->world_position(), forward_of(*camera), object().world_position()) : 1);
}

void CharacterAnimation::start() {
  if (!art) return;
  const EnemyAi* ai = object().get_component<EnemyAi>();
  std::shared_ptr<const eng::Model> look = art->hostage;
  std::shared_ptr<const eng::Model> gun;
  if (!hostage) {
    // Without an EnemyAi the defaults, "rifle" and 0.5, lead to the rifleman look.
    const std::string weapon = ai ? ai->tuning.weapon : "rifle";
    look = art->enemy_look(weapon, ai ? ai->tuning.skill : 0.5f);
    gun = art->enemy_gun(weapon);
  }
  // Room for one entry per limb joint, so refilling the list in pose_ragdoll never reallocates.
  ragdoll_bodies_.reserve(std::size(kLimbJoints));
  if (eng::ModelDescription* d = body.get()) d->model = look;
  if (eng::Animator* a = animator.get()) a->set_model(look);
  if (eng::ModelDescription* d = held_gun.get()) d->model = gun;
}

void CharacterAnimation::update() {
  eng::Animator* a = animator.get();
  if (!a || !a->model()) return;
  if (const Ragdoll* ragdoll = object().get_component<Ragdoll>(); ragdoll && ragdoll->active()) {
    pose_ragdoll();
    if (eng::ModelDescription* gun = held_gun.get()) gun->model = nullptr;  // it falls from the hand
    return;
  }
  choose_interval(*a);
  if (const CharacterMotor* motor = object().get_component<CharacterMotor>()) {
    // Vertical speed is left out, so falling does not count as walking.
    a->set_speed(glm::length(glm::vec3(motor->velocity.x, 0.0f, motor->velocity.z)));
  }
  if (const EnemyAi* ai = object().get_component<EnemyAi>()) {
    a->set_aiming(ai->aiming());
    // Compares running counts, so a rise from 3 to 5 between updates plays the fire action once.
    if (ai->shots_fired() > shots_seen_) a->play(eng::AnimatorAction::fire);
    shots_seen_ = ai->shots_fired();
  }
  if (const NpcDamage* damage = object().get_component<NpcDamage>()) {
    // A hit that kills plays no hit action, but its time is still recorded below.
    if (damage->last_hit_time() > last_hit_seen_ && !damage->dead()) a->play(eng::AnimatorAction::hit);
    last_hit_seen_ = damage->last_hit_time();
  }
}

// Relies on update having checked the animator and its model; limbs without an object or a
// matching joint are left out.
void CharacterAnimation::pose_ragdoll() {
  eng::Animator* a = animator.get();
  ragdoll_bodies_.clear();
  for (const LimbJoint& link : kLimbJoints) {
    const eng::Object* limb = object().child(link.limb);
    const int joint = a->model()->skeleton.find(link.joint);
    if (limb && joint >= 0) ragdoll_bodies_.push_back({joint, eng::world_matrix(*limb)});
  }
  a->set_ragdoll(ragdoll_bodies_, eng::world_matrix(object()));
}

}  // namespace kit
