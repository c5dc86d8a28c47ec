#pragma once
// The game's models and pictures, read at start-up so that a bad file stops the game there with
// one line naming it (as every data file does): the people and the enemies' guns go to the kit's
// characters; the sprites and textures are only checked here (the renderer reads its own copies).

#include <filesystem>
#include <memory>

#include <map>
#include <string>
#include <vector>

#include "kit/characters/character_art.h"
#include "kit/player/view_model.h"

namespace eng {
class ModelLibrary;
}

namespace content {

// Each loader below comes in two forms: one reading through a library of its own, and one
// through a library shared with the others, so that a model two of them use (the enemies' guns
// are also the player's) is read and kept once.

// Reads the character and enemy gun models of assets_dir/models. Throws DataError.
std::shared_ptr<const kit::CharacterArt> load_character_art(const std::filesystem::path& assets_dir);
std::shared_ptr<const kit::CharacterArt> load_character_art(eng::ModelLibrary& models);
// Reads the player's arms and the weapons in the weapon list's order: the knife, the guns named
// (their files named by eng::image_file_name, ".glb" for ".png"), the grenade. A gun without a
// model file keeps its plain shape. Throws DataError on a file that is there but bad.
std::shared_ptr<const kit::PlayerArt> load_player_art(const std::filesystem::path& assets_dir,
                                                      const std::vector<std::string>& gun_names);
std::shared_ptr<const kit::PlayerArt> load_player_art(eng::ModelLibrary& models,
                                                      const std::vector<std::string>& gun_names);
// The model file of a gun, below the assets folder: "Heavy Revolver" is "models/weapons/heavy_revolver.glb".
std::string gun_model_path(const std::string& gun_name);
// The models of the props the levels are dressed with, by prop name (kPropKinds). Each is drawn at
// its natural size, the size of its collider, so what is drawn is what collides.
struct CoverArt {
  std::map<std::string, std::shared_ptr<const eng::Model>, std::less<>> by_prop;
};
// Reads the prop models of assets_dir/models/props. Throws DataError.
std::shared_ptr<const CoverArt> load_cover_art(const std::filesystem::path& assets_dir);
std::shared_ptr<const CoverArt> load_cover_art(eng::ModelLibrary& models);
// Reads every picture of assets_dir/sprites and assets_dir/textures. Throws DataError on a bad one.
void check_pictures(const std::filesystem::path& assets_dir);

}  // namespace content
