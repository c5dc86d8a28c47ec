#pragma once
// Models by asset path below the assets folder ("models/enemy_rifleman.glb"), read on first use
// and shared. A model that is missing or cannot be read throws AssetError naming the file.
//
// A model "NAME.glb" with a sibling "NAME_low.glb" gets that one as its low-detail version
// (Model::low_detail), read by the same rules; a sibling on another skeleton is refused.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/model.h"

namespace eng {

class ModelLibrary {
 public:
  explicit ModelLibrary(std::filesystem::path assets_dir);

  // The model at path (relative to the assets folder); throws AssetError when it is missing or bad.
  std::shared_ptr<const Model> get(std::string_view path);
  // Reads every .glb of assets/models now; throws AssetError on the first bad one.
  void load_all();
  const std::filesystem::path& assets_dir() const { return assets_dir_; }

 private:
  std::filesystem::path assets_dir_;
  std::map<std::string, std::shared_ptr<const Model>, std::less<>> models_;
};

}  // namespace eng
