#include "kit/characters/flinch.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "kit/characters/npc_damage.h"

namespace kit {

bool Flinch::flinching() const {
  const auto* npc = object().get_component<NpcDamage>();
  if (!npc || npc->dead()) return false;
  return world().time().game_time - npc->last_hit_time() < seconds;
}

void Flinch::late_update() {
  const auto* npc = object().get_component<NpcDamage>();
  if (!npc || npc->dead()) return;
  glm::quat& rotation = object().transform().rotation;
  // The body's own facing: the last tip taken off again, unless something has turned it since.
  const glm::quat base = wrote_ && rotation == written_ ? glm::inverse(tilt_) * rotation : rotation;
  tilt_ = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  const double since = world().time().game_time - npc->last_hit_time();
  glm::vec3 push = npc->last_hit_direction();
  push.y = 0.0f;
  if (since >= 0.0 && since < seconds && glm::length(push) > 1e-4f) {
    // Up and back down within the flinch: the top of the body swings along the round's travel.
    const float swing = std::sin(glm::pi<float>() * static_cast<float>(since / seconds));
    const glm::vec3 axis = glm::normalize(glm::cross(glm::vec3(0, 1, 0), glm::normalize(push)));
    tilt_ = glm::angleAxis(glm::radians(tilt_degrees * swing), axis);
  }
  rotation = glm::normalize(tilt_ * base);
  written_ = rotation;
  wrote_ = true;
}

}  // namespace kit
