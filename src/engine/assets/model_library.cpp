#include "engine/assets/model_library.h"

#include <algorithm>
#include <vector>

#include "engine/assets/asset_error.h"
#include "engine/assets/gltf_loader.h"

namespace eng {

ModelLibrary::ModelLibrary(std::filesystem::path assets_dir) : assets_dir_(std::move(assets_dir)) {}

std::shared_ptr<const Model> ModelLibrary::get(std::string_view path) {
  if (auto it = models_.find(path); it != models_.end()) return it->second;
  const std::string display = "assets/" + std::string(path);
  const std::filesystem::path relative(path);
  if (relative.is_absolute() || std::find(relative.begin(), relative.end(), "..") != relative.end()) {
    throw AssetError(display, "is not a path below the assets folder");
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(assets_dir_ / relative, ec)) throw AssetError(display, "is missing");
  auto model = std::make_shared<const Model>(load_model(assets_dir_ / relative, display));
  models_.emplace(std::string(path), model);
  return model;
}

void ModelLibrary::load_all() {
  std::vector<std::string> paths;
  std::error_code ec;
  const std::filesystem::path root = assets_dir_ / "models";
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file() && it->path().extension() == ".glb") {
      paths.push_back(std::filesystem::relative(it->path(), assets_dir_).generic_string());
    }
  }
  std::sort(paths.begin(), paths.end());
  for (const std::string& path : paths) get(path);
}

}  // namespace eng
