#pragma once
// Pictures from the game's data folder for the renderer: a material's texture from
// assets/textures, a UI sprite from assets/sprites, each found by its name as the image library
// maps names to files. A file that is there but cannot be read draws the plain colour and is
// reported once in the log.

#include <filesystem>

#include "engine/render/renderer.h"

namespace eng {

class Log;

// A PictureLoader reading the folders of assets_dir; log (may be null) hears of bad files.
PictureLoader picture_files(const std::filesystem::path& assets_dir, Log* log = nullptr);

}  // namespace eng
