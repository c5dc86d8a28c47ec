/*
 * Finds PNG images in one folder by loose names and keeps those it has decoded. Lookups go through
 * image_file_name, so different spellings of a name share one file and one entry in loaded_. find
 * fills that store, while read uses it but never adds to it.
 */
#include "engine/assets/image_library.h"

#include <algorithm>
#include <cctype>

#include "engine/assets/png_image.h"

namespace eng {

// Runs of other characters become one underscore, and those at either end vanish: " Old  Barn (2)"
// gives "old_barn_2.png".
std::string image_file_name(std::string_view name) {
  std::string out;
  bool gap = false;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u)) {
      if (gap && !out.empty()) out += '_';
      gap = false;
      out += static_cast<char>(std::tolower(u));
    } else {
      gap = true;
    }
  }
  return out + ".png";
}

ImageLibrary::ImageLibrary(std::filesystem::path folder, std::string display_folder)
    : folder_(std::move(folder)), display_folder_(std::move(display_folder)) {}

bool ImageLibrary::has(std::string_view name) const {
  // Taking an error code makes a missing or unreadable folder count as false instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(folder_ / image_file_name(name), ec);
}

const PixelImage* ImageLibrary::find(std::string_view name) {
  const std::string file = image_file_name(name);
  if (auto it = loaded_.find(file); it != loaded_.end()) return &it->second;
  if (!has(name)) return nullptr;
  PixelImage image = load_png(folder_ / file, display_folder_ + "/" + file);
  return &loaded_.emplace(file, std::move(image)).first->second;
}

// When no file matches, out is left untouched.
bool ImageLibrary::read(std::string_view name, PixelImage& out) const {
  const std::string file = image_file_name(name);
  if (auto it = loaded_.find(file); it != loaded_.end()) {
    out = it->second;
    return true;
  }
  if (!has(name)) return false;
  out = load_png(folder_ / file, display_folder_ + "/" + file);
  return true;
}

std::vector<std::string> ImageLibrary::file_stems() const {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    if (entry.is_regular_file() && entry.path().extension() == ".png") out.push_back(entry.path().stem().string());
  }
  // Directory order is unspecified, so sorting keeps the result stable.
  std::sort(out.begin(), out.end());
  return out;
}

void ImageLibrary::load_all() {
  for (const std::string& stem : file_stems()) find(stem);
}

}  // namespace eng
