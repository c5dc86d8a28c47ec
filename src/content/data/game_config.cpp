#include "content/data/game_config.h"

#include "content/art/art_data.h"

#include <future>
#include <set>

#include "content/data/data_file.h"
#include "content/guns/gun_data.h"
#include "engine/assets/model_library.h"
#include "engine/audio/wav_file.h"

namespace content {

namespace {

std::string display_name(const std::filesystem::path& assets_dir, std::string_view file) {
  return (assets_dir.filename() / std::string(file)).string();
}

}  // namespace

GameConfig load_game_config(const std::filesystem::path& assets_dir) {
  DataNode root = load_data_file(assets_dir / "config.json", display_name(assets_dir, "config.json"));
  GameConfig config;
  DataNode loading = root["loading_screen"];
  config.loading_screen.min_seconds = loading["min_seconds"].as_float(0.0f, 10.0f);
  for (const DataNode& tip : loading["tips"].as_array(1)) config.loading_screen.tips.push_back(tip.as_name());
  return config;
}

std::vector<SoundData> load_sound_table(const std::filesystem::path& assets_dir) {
  DataNode root = load_data_file(assets_dir / "sounds.json", display_name(assets_dir, "sounds.json"));
  std::vector<SoundData> sounds;
  for (const DataNode& entry : root["sounds"].as_array(1)) {
    SoundData sound;
    sound.name = entry["name"].as_name();
    DataNode clip = entry["clip"];
    sound.clip = clip.as_asset_path(assets_dir);
    if (auto wav = eng::read_wav_info(sound.clip.string()); !wav) clip.fail(clip.as_name() + ": " + wav.error);
    // Cues are played by name: a second entry of the same name could never be heard.
    for (std::size_t earlier = 0; earlier < sounds.size(); ++earlier) {
      if (sounds[earlier].name == sound.name) {
        entry["name"].fail("\"" + sound.name + "\" is already the name of sounds[" + std::to_string(earlier) + "]");
      }
    }
    sound.volume = entry["volume"].as_float(0.0f, 1.0f);
    sound.loop = entry["loop"].as_bool();
    sound.music = sound.loop;
    if (auto bus = entry.optional("bus")) {
      const std::string name = bus->as_name();
      if (name != "music" && name != "effects") bus->fail("must be \"music\" or \"effects\", not \"" + name + "\"");
      sound.music = name == "music";
    }
    if (auto priority = entry.optional("priority")) sound.priority = priority->as_int(0, 100);
    if (auto range = entry.optional("range")) sound.range = range->as_float(1.0f, 1000.0f);
    sounds.push_back(std::move(sound));
  }
  // The game plays these by name; a table without them would leave menus silent without a word.
  std::set<std::string> names;
  for (const auto& s : sounds) names.insert(s.name);
  for (const char* required : {"buttonclick", "back", "mainmenu", "healthup"}) {
    if (!names.contains(required)) root["sounds"].fail(std::string("has no entry named \"") + required + "\"");
  }
  return sounds;
}

ContentData load_content_data(const std::filesystem::path& assets_dir) {
  // The pictures' check and the people's models are the slowest reads and need nothing else
  // read first: they run on threads of their own beside the data files. A bad file is still
  // named as before: each part's error is rethrown when the reading comes to that part.
  std::future<void> pictures = std::async(std::launch::async, [&] { check_pictures(assets_dir); });
  // One library for every model, so that the enemies' guns and the player's are one copy; it is
  // the people's thread's until that has finished.
  eng::ModelLibrary models(assets_dir);
  std::future<std::shared_ptr<const kit::CharacterArt>> people =
      std::async(std::launch::async, [&] { return load_character_art(models); });
  ContentData data;
  data.assets_dir = assets_dir;
  data.config = load_game_config(assets_dir);
  data.sounds = load_sound_table(assets_dir);
  data.levels = load_story_levels(assets_dir);
  data.survival_arena = load_survival_arena(assets_dir);
  data.enemies = load_enemy_table(assets_dir);
  data.ads = load_ads_config(assets_dir);
  data.story = load_story_data(assets_dir);
  data.frontend = load_frontend_config(assets_dir);
  data.guns = load_gun_stats(assets_dir);
  data.gun_shop = load_gun_shop(assets_dir);
  data.art = people.get();
  std::vector<std::string> gun_names;
  for (const kit::GunStats& gun : data.guns) gun_names.push_back(gun.name);
  data.player_art = load_player_art(models, gun_names);
  data.cover_art = load_cover_art(models);
  pictures.get();
  return data;
}

std::filesystem::path assets_dir_beside(const std::filesystem::path& executable) {
  return (executable.parent_path() / KORVALENT_ASSETS_FROM_BINDIR).lexically_normal();
}

std::filesystem::path default_assets_dir() {
  // The running program's own file, whatever folder it was started from.
  std::error_code ec;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", ec);
  return assets_dir_beside(ec ? std::filesystem::current_path(ec) / "korvalent" : executable);
}

}  // namespace content
