#pragma once
// The build's data: the configuration and the sound table, read once at start-up through the
// data-file reader. Any bad value stops the game with one line naming the file and the field.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/ads/ads_config.h"
#include "content/art/art_data.h"
#include "content/enemies/enemy_data.h"
#include "content/frontend/frontend_config.h"
#include "content/guns/gun_data.h"
#include "content/levels/level_data.h"
#include "content/story/story_data.h"
#include "kit/characters/character_art.h"
#include "kit/player/view_model.h"
#include "kit/weapons/gun_stats.h"
#include "platform/scene_loader/desktop_scene_loader.h"

namespace content {

struct SoundData {
  std::string name;
  std::filesystem::path clip;  // full path of the WAV file
  float volume = 1.0f;
  bool loop = false;
  bool music = false;   // on the music volume (loops are, unless the table says otherwise)
  int priority = 50;    // 0 to 100: which cues keep a voice when all are busy
  float range = 40.0f;  // metres over which a sound in the world fades out
};

struct GameConfig {
  platform::LoadingScreenSettings loading_screen;
};

struct ContentData {
  std::filesystem::path assets_dir;
  GameConfig config;
  std::vector<SoundData> sounds;
  std::vector<LevelData> levels;  // the story levels, level 1 first
  LevelData survival_arena;       // where survival is fought
  EnemyTable enemies;             // how enemies fight, by weapon and skill
  AdsConfig ads;
  StoryData story;
  FrontEndConfig frontend;
  std::vector<kit::GunStats> guns;                   // the eleven guns in inventory order
  std::vector<GunShopData> gun_shop;                 // their prices and the inventory's stat bars
  std::shared_ptr<const kit::CharacterArt> art;      // the people's and the enemies' gun models
  std::shared_ptr<const kit::PlayerArt> player_art;  // the player's arms and weapons
  std::shared_ptr<const CoverArt> cover_art;         // props on the levels' cover boxes
};

// Reads assets_dir/config.json. Throws DataError on the first bad field.
GameConfig load_game_config(const std::filesystem::path& assets_dir);
// Reads the sound table assets_dir/sounds.json and checks each clip. Throws DataError.
std::vector<SoundData> load_sound_table(const std::filesystem::path& assets_dir);

// Reads every data file of assets/. Throws DataError on the first bad field.
ContentData load_content_data(const std::filesystem::path& assets_dir);

// The assets folder seen from an executable, in the layout cmake --install makes and the build
// tree mirrors: <executable's folder>/../share/korvalent/assets.
std::filesystem::path assets_dir_beside(const std::filesystem::path& executable);
// The assets folder beside the running executable (the game, a test or a tool).
std::filesystem::path default_assets_dir();

}  // namespace content
