#include "game/hud/enemies_left_counter.h"

#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "kit/kit.h"

namespace game {

void EnemiesLeftCounter::update() {
  int living = 0;
  // Through their damage: an enemy stood still (its behaviour off) is still there to fight.
  for (kit::NpcDamage* npc : world().active_components<kit::NpcDamage>()) {
    if (!npc->dead() && npc->object().get_component<kit::EnemyAi>()) ++living;
  }
  auto* text = object().get_component<eng::Text>();
  if (!text || living == count_) return;
  count_ = living;
  text->text = "ENEMIES " + std::to_string(living);
}

}  // namespace game
