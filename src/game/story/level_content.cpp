#include "game/story/level_content.h"

#include "engine/core/object.h"
#include "game/story/game_manager.h"
#include "kit/characters/hostage.h"
#include "kit/characters/npc_damage.h"

namespace game {

void LevelContent::start() {
  for (kit::Hostage* hostage : object().get_components_in_children<kit::Hostage>(true)) {
    if (auto* npc = hostage->object().get_component<kit::NpcDamage>()) hostages_.push_back({npc, false});
  }
  update();
}

void LevelContent::update() {
  for (Watched& watched : hostages_) {
    kit::NpcDamage* npc = watched.npc.get();
    if (watched.reported || !npc || !npc->dead()) continue;
    watched.reported = true;
    ++killed_;
    // The story controller hears first: a clear begun by the same deaths must not pay out.
    if (GameManager* story = GameManager::Instance.get(); story && &story->world() == &world()) {
      story->hostage_killed();
    }
    eng::invoke_all(onHostageKilled);
  }
}

}  // namespace game
