#include "kit/player/view_model.h"

#include <glm/geometric.hpp>

#include "engine/animation/animator.h"
#include "kit/physics/character_motor.h"
#include "kit/weapons/weapon_list.h"

namespace kit {

void ViewModel::update() {
  eng::Animator* a = animator.get();
  const WeaponList* list = weapons.get();
  if (!a || !list) return;
  a->set_aiming(true);
  if (const CharacterMotor* m = motor.get()) a->set_speed(glm::length(glm::vec3(m->velocity.x, 0.0f, m->velocity.z)));
  if (list->shots_fired() > shots_seen_) a->play(eng::AnimatorAction::fire);
  shots_seen_ = list->shots_fired();
  if (list->reloading() && !was_reloading_) a->play(eng::AnimatorAction::reload);
  was_reloading_ = list->reloading();
}

}  // namespace kit
