#pragma once
// The game's models and pictures, read at start-up so that a bad file stops the game there with
// one line naming it (as every data file does): the people and the enemies' guns go to the kit's
// characters; the sprites and textures are only checked here (the renderer reads its own copies).

#include <filesystem>
#include <memory>

#include "kit/characters/character_art.h"

namespace content {

// Reads the character and enemy gun models of assets_dir/models. Throws DataError.
std::shared_ptr<const kit::CharacterArt> load_character_art(const std::filesystem::path& assets_dir);
// Reads every picture of assets_dir/sprites and assets_dir/textures. Throws DataError on a bad one.
void check_pictures(const std::filesystem::path& assets_dir);

}  // namespace content
