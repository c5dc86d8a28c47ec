#include "game/story/level_result_menus.h"

#include <string>
#include <utility>

#include "engine/core/object.h"
#include "engine/core/saturating.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "engine/ui/widgets.h"
#include "game/ads/ads_manager.h"
#include "game/audio/audio_manager.h"
#include "game/audio/fight_music.h"
#include "game/core/constants.h"
#include "game/core/game_services.h"
#include "game/core/panels.h"
#include "game/story/game_manager.h"
#include "game/story/story_table.h"

namespace game {

namespace {

void restart(eng::World& world, std::string_view own_tag) {
  close_panel(world, own_tag);
  open_panel(world, menus::Loading);
}

void back_to_menu(eng::World& world) {
  Constants::sceneToLoad = 0;
  if (AdsManager* ads = AdsManager::find_instance(world)) ads->showVideoNetworkDisplayNetworkAds();
  load_scene_by_name(world, scenes::kMainMenu);
}

// The level after the selected one has a template and the story progress has opened it.
bool next_level_open(eng::World& world) {
  const int next = Constants::selectedLevel + 1;
  return story_level_playable(world, next) && next <= world.store().get_int("UnlockedLevels", 0) + 1;
}

}  // namespace

bool story_level_playable(eng::World& world, int level) {
  if (GameManager* manager = GameManager::Instance.get(); manager && &manager->world() == &world) {
    return manager->has_level_template(level);
  }
  return false;
}

void LevelClearMenuScript::bind_operations(eng::OperationTable& ops) {
  ops.add("Restart", &LevelClearMenuScript::Restart);
  ops.add("Menu", &LevelClearMenuScript::Menu);
  ops.add("Next", &LevelClearMenuScript::Next);
}

void LevelClearMenuScript::start() {
  eng::Store& s = store();
  // The unlock and the bonus are saved together: a kill between them must not keep one alone.
  eng::StoreGroup clear(s);
  const std::int32_t unlocked = s.get_int("UnlockedLevels", 0);
  const std::int32_t current = s.get_int("CurrentLevel", 0);
  if (unlocked < current) s.set_int("UnlockedLevels", unlocked + 1);
  if (Constants::sceneToLoad == 1) {
    const StoryTable* table = story_table(world());
    const int bonus = table ? table->bonus(Constants::selectedLevel) : 0;
    s.set_int("TotalCash", eng::saturating_add(s.get_int("TotalCash", 0), bonus));
    if (eng::Text* text = bonusCashText.get()) text->text = std::to_string(bonus);
  }
  clear.commit();
  // The last level with a template offers no next level.
  if (!next_level_open(world())) {
    if (eng::Object* next = object().find_descendant("Next")) next->set_active(false);
  }
}

void LevelClearMenuScript::Restart() {
  if (std::exchange(leaving_, true)) return;
  restart(world(), tags::ClearMenu);
}

void LevelClearMenuScript::Menu() {
  if (std::exchange(leaving_, true)) return;
  back_to_menu(world());
}

void LevelClearMenuScript::Next() {
  // The level loads at the end of the frame: a second press before then would add another one.
  if (leaving_ || !next_level_open(world())) return;
  leaving_ = true;
  Constants::sceneToLoad = 1;
  Constants::selectedLevel += 1;
  store().set_int("CurrentLevel", Constants::selectedLevel);
  load_scene_by_name(world(), scenes::kGameplay);
}

void LevelFailMenuScript::bind_operations(eng::OperationTable& ops) {
  ops.add("Restart", &LevelFailMenuScript::Restart);
  ops.add("Menu", &LevelFailMenuScript::Menu);
}

void LevelFailMenuScript::start() {
  if (AudioManager* audio = AudioManager::Instance.get()) audio->Stop("mainmenu");
  // Heard only once the global volume is up again: the death muted everything.
  fight_music::sting(fight_music::kLevelFail);
}

void LevelFailMenuScript::Restart() {
  if (std::exchange(leaving_, true)) return;
  restart(world(), tags::FailedMenu);
}

void LevelFailMenuScript::Menu() {
  if (std::exchange(leaving_, true)) return;
  back_to_menu(world());
}

}  // namespace game
