#pragma once
// Pictures by name from one folder of the assets: the UI's sprites (assets/sprites/<file>.png)
// and the level materials' tiling textures (assets/textures/<file>.png). A name maps to its file
// by image_file_name ("Service Pistol" -> "service_pistol.png"). Pictures are read on first use
// and kept; load_all reads every one at start-up so that a bad file stops the game there.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/pixel_image.h"

namespace eng {

// The file a picture name is kept in: lower case, every run of characters other than letters and
// digits turned into one '_', ".png" appended.
std::string image_file_name(std::string_view name);

class ImageLibrary {
 public:
  // folder is where the files are; display_folder is how messages name it ("assets/sprites").
  ImageLibrary(std::filesystem::path folder, std::string display_folder);

  // The picture for name, or nullptr when the folder has no file for it. A file that is there but
  // cannot be read throws AssetError.
  const PixelImage* find(std::string_view name);
  // Reads the picture for name into out without keeping it (for a reader that keeps its own
  // copy, as the renderer keeps a texture); false when the folder has no file for it. A file that
  // is there but cannot be read throws AssetError.
  bool read(std::string_view name, PixelImage& out) const;
  bool has(std::string_view name) const;
  // Reads every .png of the folder now; throws AssetError on the first bad one.
  void load_all();
  // The file stems of every picture in the folder, sorted.
  std::vector<std::string> file_stems() const;

 private:
  std::filesystem::path folder_;
  std::string display_folder_;
  std::map<std::string, PixelImage, std::less<>> loaded_;  // by file name
};

}  // namespace eng
