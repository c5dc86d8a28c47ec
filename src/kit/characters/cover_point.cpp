/*
 * Searches the active cover points for the closest usable one. It claims nothing: the holder is
 * left as it was, for the caller to set.
 */
#include "kit/characters/cover_point.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "kit/characters/npc_damage.h"

namespace kit {

CoverPoint* nearest_free_cover(eng::World& world, glm::vec3 position, float radius, const eng::Object* asker) {
  CoverPoint* best = nullptr;
  float best_distance = radius;
  for (CoverPoint* c : world.active_components<CoverPoint>()) {
    eng::Object* holder = c->holder.get();
    // A dead holder no longer uses the point.
    if (holder && holder != asker) {
      auto* npc = holder->get_component<NpcDamage>();
      // A holder without NpcDamage counts as alive and keeps its point.
      if (!npc || !npc->dead()) continue;
    }
    const float d = glm::length(c->object().world_position() - position);
    // A point exactly at the radius still counts, and of two equally near points the later one
    // wins.
    if (d <= best_distance) {
      best_distance = d;
      best = c;
    }
  }
  return best;
}

}  // namespace kit
