/*
 * Loads models on demand and keeps them by the path string they were asked for, so later requests
 * share one object. A model is complete, with its low-detail sibling linked and checked, before it
 * becomes const and enters the map; load_all simply runs every file found through get.
 */
#include "engine/assets/model_library.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/assets/asset_error.h"
#include "engine/assets/gltf_loader.h"

namespace eng {

namespace {

// Whether the skin matrices posed for one skeleton pose the other: the same joints in the same
// order, with the same parents and the same bind pose.
bool same_skeleton(const Skeleton& a, const Skeleton& b) {
  if (a.joints.size() != b.joints.size()) return false;
  for (std::size_t i = 0; i < a.joints.size(); ++i) {
    if (a.joints[i].name != b.joints[i].name || a.joints[i].parent != b.joints[i].parent) return false;
    for (int c = 0; c < 4; ++c) {
      for (int r = 0; r < 4; ++r) {
        // The tolerance lets two separately exported files differ by float rounding.
        if (std::abs(a.joints[i].inverse_bind[c][r] - b.joints[i].inverse_bind[c][r]) > 1e-4f) return false;
      }
    }
  }
  return true;
}

}  // namespace

ModelLibrary::ModelLibrary(std::filesystem::path assets_dir) : assets_dir_(std::move(assets_dir)) {}

std::shared_ptr<const Model> ModelLibrary::get(std::string_view path) {
  if (auto it = models_.find(path); it != models_.end()) return it->second;
  const std::string display = "assets/" + std::string(path);
  const std::filesystem::path relative(path);
  // Compares whole path components, so "a/../b" is refused while a file named "a..b" is not.
  if (relative.is_absolute() || std::find(relative.begin(), relative.end(), "..") != relative.end()) {
    throw AssetError(display, "is not a path below the assets folder");
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(assets_dir_ / relative, ec)) throw AssetError(display, "is missing");
  Model loaded = load_model(assets_dir_ / relative, display);
  const std::filesystem::path low = relative.parent_path() / (relative.stem().string() + "_low.glb");
  if (std::filesystem::is_regular_file(assets_dir_ / low, ec)) {
    // The sibling goes through get too, so it is cached under its own path and would in turn look
    // for a "_low_low.glb".
    loaded.low_detail = get(low.generic_string());
    if (!same_skeleton(loaded.low_detail->skeleton, loaded.skeleton)) {
      throw AssetError("assets/" + low.generic_string(), "is not on the skeleton of " + display);
    }
  }
  auto model = std::make_shared<const Model>(std::move(loaded));
  // Reached only when nothing threw, so a failed model is not cached and the next get reads it
  // again.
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
  // Directory order is unspecified; sorting makes the same bad file the first one reported on
  // every run.
  std::sort(paths.begin(), paths.end());
  for (const std::string& path : paths) get(path);
}

}  // namespace eng
