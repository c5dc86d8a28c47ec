#pragma once
// The gun table: assets/guns.json, read through the data-file reader. Eleven guns in shop order
// (gun p is the kit's weapon p + 1); a bad or missing field stops with a line naming it.

#include <filesystem>
#include <vector>

#include "kit/weapons/gun_stats.h"

namespace content {

inline constexpr int kGunCount = 11;

// Reads the gun table; throws DataError on the first bad field.
std::vector<kit::GunStats> load_gun_stats(const std::filesystem::path& file, const std::string& display_name);
// Reads guns.json from the assets folder.
std::vector<kit::GunStats> load_gun_stats(const std::filesystem::path& assets_dir);

}  // namespace content
