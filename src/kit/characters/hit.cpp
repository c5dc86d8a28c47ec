#include "kit/characters/hit.h"

#include "engine/core/object.h"
#include "kit/characters/npc_damage.h"
#include "kit/player/player_status.h"

namespace kit {

bool deal_damage(eng::Object& object, float amount, const Hit& hit) {
  for (eng::Object* o = &object; o; o = o->parent()) {
    if (auto* npc = o->get_component<NpcDamage>()) {
      npc->apply_damage(amount, hit);
      return true;
    }
    if (auto* player = o->get_component<PlayerStatus>()) {
      player->damage(amount);
      return true;
    }
  }
  return false;
}

bool hits_head(const eng::Object& character, glm::vec3 point) {
  // Measured from its feet, so a character standing on a platform is no easier to headshot.
  return point.y - character.world_position().y >= kNeckHeight;
}

}  // namespace kit
