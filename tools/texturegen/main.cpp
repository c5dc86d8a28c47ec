// Writes every picture of assets/: the level materials' tiling textures (textures/<material>.png)
// and the UI's sprites (sprites/<name>.png): icons, reward tiles, frames, the on-screen controls,
// and a picture of each gun and the knife drawn from its model. Deterministic: a run rewrites the same bytes. With
// --preview DIR it also writes contact sheets to look at (not part of the assets).
//
//   texturegen assets [--preview /tmp/pictures]

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "art/hud_pictures.h"
#include "art/icons.h"
#include "art/raster.h"
#include "art/textures.h"
#include "art/touch_controls.h"
#include "art/weapons.h"
#include "engine/assets/image_library.h"
#include "engine/assets/png_image.h"

namespace {

bool write(const std::filesystem::path& file, const eng::PixelImage& image) {
  std::filesystem::create_directories(file.parent_path());
  std::string why;
  if (eng::write_png(file, image, why)) return true;
  std::fprintf(stderr, "texturegen: %s\n", why.c_str());
  return false;
}

// Side views of the weapons, muzzle to the right, with a dark rim.
std::vector<art::NamedImage> weapon_pictures() {
  std::vector<art::NamedImage> out;
  art::RasterView view;
  view.yaw_degrees = -90.0f;
  view.margin = 0.06f;
  view.outline = {0.06f, 0.07f, 0.06f, 1.0f};
  for (const art::NamedModel& weapon : art::weapon_models()) {
    if (weapon.model.name == "grenade") continue;  // the grenade's picture is the drawn icon
    out.push_back({weapon.model.name, art::render_model(weapon.model, 192, 128, view)});
  }
  return out;
}

eng::PixelImage sheet_of(const std::vector<art::NamedImage>& images, int cell, int tiles) {
  const int columns = 6;
  const int rows = static_cast<int>((images.size() + columns - 1) / columns);
  eng::PixelImage sheet(columns * cell, rows * cell);
  for (int y = 0; y < sheet.height; ++y) {
    for (int x = 0; x < sheet.width; ++x)
      sheet.set(x, y, ((x / 16 + y / 16) % 2) ? glm::u8vec4(150, 150, 150, 255) : glm::u8vec4(110, 110, 110, 255));
  }
  for (std::size_t i = 0; i < images.size(); ++i) {
    const int x = static_cast<int>(i % columns) * cell;
    const int y = static_cast<int>(i / columns) * cell;
    for (int ty = 0; ty < tiles; ++ty) {
      for (int tx = 0; tx < tiles; ++tx)
        art::blit(sheet, images[i].image, x + tx * images[i].image.width, y + ty * images[i].image.height);
    }
  }
  return sheet;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--preview")) {
    std::fprintf(stderr, "usage: texturegen ASSETS_DIR [--preview DIR]\n");
    return 2;
  }
  const std::filesystem::path assets = argv[1];
  const std::vector<art::NamedImage> textures = art::material_textures();
  std::vector<art::NamedImage> sprites = art::icon_images();
  for (art::NamedImage& picture : art::touch_control_images()) sprites.push_back(std::move(picture));
  for (art::NamedImage& picture : weapon_pictures()) sprites.push_back(std::move(picture));
  for (art::NamedImage& picture : art::hud_pictures()) sprites.push_back(std::move(picture));
  for (const art::NamedImage& t : textures) {
    if (!write(assets / "textures" / eng::image_file_name(t.name), t.image)) return 1;
  }
  for (const art::NamedImage& s : sprites) {
    if (!write(assets / "sprites" / eng::image_file_name(s.name), s.image)) return 1;
  }
  if (argc == 4) {
    const std::filesystem::path preview = argv[3];
    if (!write(preview / "textures.png", sheet_of(textures, 256, 2))) return 1;
    if (!write(preview / "sprites.png", sheet_of(sprites, 256, 1))) return 1;
  }
  return 0;
}
