/*
 * Each update adds the horizontal distance the object moved to a running total and plays one step
 * cue whenever the total reaches a stride. The ground under the object is probed only when a step
 * falls.
 */
#include "kit/effects/footsteps.h"

#include <glm/geometric.hpp>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "kit/characters/npc_damage.h"
#include "kit/effects/sound_cues.h"
#include "kit/effects/surface.h"
#include "kit/physics/character_motor.h"
#include "kit/physics/physics_world.h"
#include "kit/player/player_status.h"

namespace kit {

bool Footsteps::can_walk() const {
  const eng::Object& self = object();
  if (const auto* npc = self.get_component<NpcDamage>(); npc && npc->dead()) return false;
  if (const auto* status = self.get_component<PlayerStatus>(); status && status->dead()) return false;
  const auto* motor = self.get_component<CharacterMotor>();
  return motor && motor->enabled() && motor->grounded();
}

void Footsteps::update() {
  const glm::vec3 here = object().world_position();
  const float dt = world().time().delta_time;
  // Still recording the position here keeps a jump, a pause or the first frame from counting as
  // walked distance later.
  if (!last_ || !can_walk() || !(dt > 0.0f)) {
    last_ = here;
    return;
  }
  glm::vec3 moved = here - *last_;
  moved.y = 0.0f;
  last_ = here;
  const float distance = glm::length(moved);
  // A teleport (a respawn, a level start) is not a walk.
  if (distance / dt < min_speed || distance > 2.0f * stride) return;
  walked_ += distance;
  if (walked_ < stride) return;
  // The remainder carries over so the rhythm stays even: 1.8 walked plus 0.3 passes a stride of
  // 1.9 and leaves 0.2.
  walked_ -= stride;
  ++steps_;
  // The ray starts above the feet so that it does not begin inside the floor; a miss passes null
  // on and sounds like concrete.
  const auto ground = PhysicsWorld::of(world()).raycast(here + glm::vec3(0.0f, 0.3f, 0.0f),
                                                        here - glm::vec3(0.0f, 0.6f, 0.0f), layer::kStatic);
  name_.assign(cue::kStepPrefix);
  name_ += surface_sound_name(surface_of(ground ? ground->object : nullptr));
  SoundCues::of(world()).play(name_, here);
}

}  // namespace kit
