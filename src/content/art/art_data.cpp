/*
 * Loads the models of the characters, the player's weapons and the props into shared art sets, and
 * reads the pictures once to prove they load. The overloads taking a folder make a short-lived
 * ModelLibrary and hand it to the overload that does the work. Each loader turns eng::AssetError
 * into DataError with the same text, so callers have one error type to catch.
 */
#include "content/art/art_data.h"

#include <string>

#include "content/data/data_file.h"
#include "content/levels/level_data.h"
#include "engine/assets/asset_error.h"
#include "engine/assets/image_library.h"
#include "engine/assets/model_library.h"

namespace content {

namespace {

// The gun each enemy weapon is drawn with.
constexpr std::pair<const char*, const char*> kEnemyGuns[] = {{"rifle", "assault_rifle"},
                                                              {"pistol", "service_pistol"},
                                                              {"smg", "compact_smg"},
                                                              {"shotgun", "pump_shotgun"},
                                                              {"sniper", "sniper_rifle"}};

}  // namespace

std::shared_ptr<const kit::CharacterArt> load_character_art(const std::filesystem::path& assets_dir) {
  eng::ModelLibrary models(assets_dir);
  return load_character_art(models);
}

std::shared_ptr<const kit::CharacterArt> load_character_art(eng::ModelLibrary& models) {
  try {
    auto art = std::make_shared<kit::CharacterArt>();
    art->rifleman = models.get("models/characters/enemy_rifleman.glb");
    art->gunner = models.get("models/characters/enemy_gunner.glb");
    art->scout = models.get("models/characters/enemy_scout.glb");
    art->hostage = models.get("models/characters/hostage.glb");
    for (const auto& [weapon, file] : kEnemyGuns) {
      // Keyed by the enemy's weapon word, not the file: "rifle" holds
      // models/weapons/assault_rifle.glb.
      art->enemy_guns[weapon] = models.get(std::string("models/weapons/") + file + ".glb");
    }
    return art;
  } catch (const eng::AssetError& e) {
    throw DataError(e.what());
  }
}

std::string gun_model_path(const std::string& gun_name) {
  std::string file = eng::image_file_name(gun_name);
  // Drops the four characters of ".png" before adding ".glb", so this relies on image_file_name
  // ending its result that way: "heavy_revolver.png" has 18 characters and the first 14 are kept.
  return "models/weapons/" + file.substr(0, file.size() - 4) + ".glb";
}

std::shared_ptr<const kit::PlayerArt> load_player_art(const std::filesystem::path& assets_dir,
                                                      const std::vector<std::string>& gun_names) {
  eng::ModelLibrary models(assets_dir);
  return load_player_art(models, gun_names);
}

std::shared_ptr<const kit::PlayerArt> load_player_art(eng::ModelLibrary& models,
                                                      const std::vector<std::string>& gun_names) {
  try {
    auto art = std::make_shared<kit::PlayerArt>();
    art->arms = models.get("models/characters/player_arms.glb");
    // The push order sets the indexes: with three guns the knife is 0, the guns are 1 to 3 and the
    // grenade is 4.
    art->weapons.push_back(models.get("models/weapons/knife.glb"));
    for (const std::string& name : gun_names) {
      const std::string path = gun_model_path(name);
      std::error_code ec;
      // A gun without a file gets a null entry instead of being skipped, which would shift every
      // later weapon down by one. The error code makes a failed file check count as no file, while
      // a file that is there but bad still throws from get.
      art->weapons.push_back(std::filesystem::is_regular_file(models.assets_dir() / path, ec) ? models.get(path)
                                                                                              : nullptr);
    }
    art->weapons.push_back(models.get("models/weapons/grenade.glb"));
    // Runs after the list is complete so that held has one entry for each weapon at the same
    // index. Null entries are passed too, so split_reload_part has to accept them.
    for (const auto& weapon : art->weapons) art->held.push_back(kit::split_reload_part(weapon));
    // Kept out of weapons, since it is a view and not an entry of the weapon list.
    art->scope = models.get("models/weapons/scope_view.glb");
    return art;
  } catch (const eng::AssetError& e) {
    throw DataError(e.what());
  }
}

std::shared_ptr<const CoverArt> load_cover_art(const std::filesystem::path& assets_dir) {
  eng::ModelLibrary models(assets_dir);
  return load_cover_art(models);
}

std::shared_ptr<const CoverArt> load_cover_art(eng::ModelLibrary& models) {
  try {
    auto art = std::make_shared<CoverArt>();
    for (const PropKind& prop : kPropKinds) {
      // Stored by prop name while the file comes from prop.model, so the two may differ and
      // several props may share a model.
      art->by_prop[std::string(prop.name)] = models.get("models/props/" + std::string(prop.model) + ".glb");
    }
    return art;
  } catch (const eng::AssetError& e) {
    throw DataError(e.what());
  }
}

void check_pictures(const std::filesystem::path& assets_dir) {
  try {
    // Both libraries are temporaries, gone at the end of their statement, so no picture stays in
    // memory. Sprites come first, so a bad sprite is reported before any texture is read.
    eng::ImageLibrary(assets_dir / "sprites", "assets/sprites").load_all();
    eng::ImageLibrary(assets_dir / "textures", "assets/textures").load_all();
  } catch (const eng::AssetError& e) {
    throw DataError(e.what());
  }
}

}  // namespace content
