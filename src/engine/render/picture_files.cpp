#include "engine/render/picture_files.h"

#include <memory>

#include "engine/assets/asset_error.h"
#include "engine/assets/image_library.h"
#include "engine/log/log.h"

namespace eng {

PictureLoader picture_files(const std::filesystem::path& assets_dir, Log* log) {
  auto textures = std::make_shared<ImageLibrary>(assets_dir / "textures", "assets/textures");
  auto sprites = std::make_shared<ImageLibrary>(assets_dir / "sprites", "assets/sprites");
  return [textures, sprites, log](std::string_view kind, std::string_view name, PixelImage& out) {
    ImageLibrary* library = kind == "texture" ? textures.get() : kind == "sprite" ? sprites.get() : nullptr;
    if (!library) return false;
    try {
      // Not kept here: the renderer keeps the texture, and the picture is freed once uploaded.
      return library->read(name, out);
    } catch (const AssetError& e) {
      // The renderer asks once per name and keeps the answer, so this is said once.
      if (log) log->error(e.what());
      return false;
    }
  };
}

}  // namespace eng
