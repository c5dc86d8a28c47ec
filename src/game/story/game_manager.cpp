#include "game/story/game_manager.h"

#include "game/story/fight_steps.h"

#include "engine/audio/audio_backend.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/ui/widgets.h"
#include "game/ads/ads_manager.h"
#include "game/audio/audio_manager.h"
#include "game/audio/fight_music.h"
#include "game/core/constants.h"
#include "game/core/panels.h"
#include "kit/characters/enemy_ai.h"
#include "kit/characters/npc_damage.h"
#include "kit/player/camera.h"

namespace game {

namespace {

constexpr float kMenuMusicUnderLevel = 0.045f;
constexpr float kAspect16By9 = 1.7777778f;

eng::Object* search_tag(eng::Object& object, std::string_view tag) {
  if (object.is_destroyed()) return nullptr;
  if (object.has_tag(tag)) return &object;
  for (eng::Object* child : object.children()) {
    if (eng::Object* found = search_tag(*child, tag)) return found;
  }
  return nullptr;
}

constexpr std::string_view kNothingToPlay = "No mission to reload";
constexpr float kNoticeSeconds = 2.0f;

// Shows the cover with text in place of its first label's.
void show_notice(eng::Object& cover, std::string_view text) {
  cover.set_active(true);
  if (eng::Text* label = cover.get_component_in_children<eng::Text>(true)) label->text = std::string(text);
}

void request_interstitial(eng::World& world) {
  if (AdsManager* ads = AdsManager::find_instance(world)) ads->showVideoNetworkDisplayNetworkAds();
}

}  // namespace

eng::Object* find_with_tag_including_inactive(eng::World& world, std::string_view tag) {
  for (eng::Object* root : world.roots()) {
    if (eng::Object* found = search_tag(*root, tag)) return found;
  }
  return nullptr;
}

void GameManager::bind_operations(eng::OperationTable& ops) {
  ops.add("UpdateGameStatus", &GameManager::UpdateGameStatus);
  ops.add("FailMenu", &GameManager::FailMenu);
  ops.add("HideEveryThing", &GameManager::HideEveryThing);
  ops.add("ShowEveryThing", &GameManager::ShowEveryThing);
  ops.add("UpdateGunStatus", &GameManager::UpdateGunStatus);
}

bool GameManager::has_level_template(int level) const {
  if (level < 1 || level > static_cast<int>(Levels.size())) return false;
  return world().templates().contains(Levels[static_cast<std::size_t>(level - 1)]);
}

void GameManager::awake() {
  if (eng::Object* player = PlayerObj.get()) player->set_active(true);
  set_enabled(true);
  if (Constants::sceneToLoad == 2) {
    if (eng::Object* survival = survivalComponents.get()) survival->set_active(true);
    object().set_active(false);
  }
}

void GameManager::on_enable() {
  // The activation step sets the level up once; showing the object again changes nothing.
  if (set_up_ || Constants::sceneToLoad == 2) return;
  set_up_ = true;
  if (Constants::sceneToLoad != 1) {
    // A reload request (or no mode at all) has no level and no survival to run: start() shows a
    // notice over the empty scene and goes back to the menus, instead of leaving the player
    // falling through an empty world.
    nothing_to_play_ = true;
    return;
  }
  if (!has_level_template(Constants::selectedLevel)) {
    // Nothing offers a level without a template; should one be selected anyway, go back to
    // the menus rather than run an empty level.
    log().error("No level template for level " + std::to_string(Constants::selectedLevel));
    no_level_ = true;
    Constants::sceneToLoad = 0;
    load_scene_by_name(world(), scenes::kMainMenu);
    return;
  }
  world().instantiate(Levels[static_cast<std::size_t>(Constants::selectedLevel - 1)]);
  PlayerSpawner = world().find_with_tag("playerspawner");
  if (eng::Object* spawn = PlayerSpawner.get(); spawn && PlayerObj) {
    PlayerObj->set_world_position(spawn->world_position());
    PlayerObj->transform().rotation = spawn->transform().rotation;
  }
  Player = world().find_with_tag("Player");
  arm_chosen_gun(world());
}

void GameManager::start() {
  if (no_level_) return;
  if (nothing_to_play_) {
    start_routine(NothingToPlay());
    return;
  }
  Instance = this;
  UpdateGunStatus();  // the HUD's picture shows the gun the level starts with
  world().screen().requested_width = xx;
  world().screen().requested_height = yy;
  if (kit::Camera* cam = Cam.get()) cam->aspect = kAspect16By9;
  start_routine(DisableCloneMesh());
  if (eng::Object* environment = Environment.get()) environment->set_active(true);
  world().audio().set_master_volume(1.0f);
  if (AudioManager* audio = AudioManager::Instance.get()) audio->SetBgMusicVolume("mainmenu", kMenuMusicUnderLevel);
  fight_music::start_loop(fight_music::kStoryLoop);
  started_ = true;
  enemySpawnPoint.clear();
  for (eng::Object* spawn : world().find_all_with_tag("enemyspawner")) enemySpawnPoint.emplace_back(spawn);
  for (const auto& handle : enemySpawnPoint) {
    eng::Object* spawn = handle.get();
    if (!spawn) continue;
    eng::Object* enemy = world().instantiate(enemyTemplate);
    if (!enemy) continue;
    enemy->set_world_position(spawn->world_position());
    enemy->transform().rotation = spawn->transform().rotation;
    if (auto* settings = spawn->get_component<EnemySpawnSettings>()) {
      if (auto* ai = enemy->get_component<kit::EnemyAi>()) ai->tuning = settings->tuning;
      if (auto* npc = enemy->get_component<kit::NpcDamage>()) {
        npc->hit_points = settings->hit_points;
        npc->max_hit_points = settings->hit_points;
      }
    }
  }
  Constants::allEnemiesDead = false;
  Constants::enemiesLeft = static_cast<std::int32_t>(enemySpawnPoint.size());
  hudMenu = world().find_with_tag(tags::HudMenu);
}

void GameManager::on_destroy() {
  if (started_) fight_music::stop_loops();
}

void GameManager::UpdateGameStatus() {
  if (!Constants::allEnemiesDead || ending_ || hostage_lost_) return;
  ending_ = true;
  fight_music::stop_loops();
  fight_music::sting(fight_music::kLevelWin);
  clear_routine_ = start_routine(Clear());
}

void GameManager::FailMenu() {
  // One ending per level: a fail request during either end sequence changes nothing, except
  // that a lost hostage has already called the clear off.
  if (ending_) return;
  ending_ = true;
  failing_ = true;
  fight_music::stop_loops();
  tear_down_failed_fight(world(), Player.get());
  start_routine(Fail());
}

void GameManager::hostage_killed() {
  if (hostage_lost_ || failing_ || result_shown_) return;
  hostage_lost_ = true;
  if (!ending_) return;
  // The clear sequence is still in its first steps (the hostages go 2 s in, so one can only die
  // before that): nothing of it has been paid or unlocked yet.
  stop_routine(clear_routine_);
  clear_routine_ = 0;
  ending_ = false;
}

void GameManager::HideEveryThing() { set_hud_shown(hudMenu.get(), false); }

void GameManager::ShowEveryThing() { set_hud_shown(hudMenu.get(), true); }

// Gun p's picture is entry p of the array.
void GameManager::UpdateGunStatus() { show_gun_in_hand(hudMenuWeaponImage.get()); }

void GameManager::destroy_camera_rig() {
  eng::Object* camera = find_with_tag_including_inactive(world(), "MainCamera");
  if (eng::Object* rig = camera ? camera->parent() : nullptr) world().destroy(*rig);
}

eng::Routine GameManager::Clear() {
  co_await eng::seconds(2.0f);
  if (eng::Object* gun = world().find_with_tag("gun")) world().destroy(*gun);
  destroy_camera_rig();
  destroy_hostages(world());
  if (eng::Object* player = Player.get()) player->set_active(false);
  HideEveryThing();
  if (eng::Object* cover = loadingPanel.get()) cover->set_active(true);
  co_await eng::seconds(2.0f);
  request_interstitial(world());
  co_await eng::seconds(1.5f);
  if (eng::Object* cover = loadingPanel.get()) cover->set_active(false);
  result_shown_ = true;
  open_panel(world(), menus::LevelClearMenu);
}

eng::Routine GameManager::Fail() {
  HideEveryThing();
  co_await eng::seconds(2.0f);
  destroy_camera_rig();
  if (eng::Object* cover = loadingPanel.get()) cover->set_active(true);
  co_await eng::seconds(2.0f);
  request_interstitial(world());
  co_await eng::seconds(1.5f);
  if (eng::Object* cover = loadingPanel.get()) cover->set_active(false);
  result_shown_ = true;
  open_panel(world(), menus::LevelFailMenu);
}

eng::Routine GameManager::NothingToPlay() {
  hudMenu = world().find_with_tag(tags::HudMenu);
  HideEveryThing();
  if (eng::Object* player = PlayerObj.get()) player->set_active(false);
  if (eng::Object* cover = loadingPanel.get()) show_notice(*cover, kNothingToPlay);
  co_await eng::realtime_seconds(kNoticeSeconds);
  Constants::sceneToLoad = 0;
  load_scene_by_name(world(), scenes::kMainMenu);
}

eng::Routine GameManager::DisableCloneMesh() {
  co_await eng::seconds(1.0f);
  eng::Object* clone = world().find("Girl(Clone)");
  if (clone && clone->children().size() > 2) clone->children()[2]->set_active(false);
}

}  // namespace game
