#pragma once
// The gun table: assets/guns.json, read through the data-file reader. Eleven guns in shop order
// (gun p is the kit's weapon p + 1); a bad or missing field stops with a line naming it.

#include <filesystem>
#include <string>
#include <vector>

#include "kit/weapons/gun_stats.h"

namespace eng {
class World;
}

namespace game {
class GunCatalogue;
}

namespace content {

inline constexpr int kGunCount = 11;

// Reads the gun table; throws DataError on the first bad field.
std::vector<kit::GunStats> load_gun_stats(const std::filesystem::path& file, const std::string& display_name);
// Reads guns.json from the assets folder.
std::vector<kit::GunStats> load_gun_stats(const std::filesystem::path& assets_dir);

// What the weapon inventory shows of a gun, from the same entries of the gun table: its price in
// cash and the fill fractions (0 to 1) of its damage, fire-rate, clip-size and reload-time bars.
//
//   { "name": "Carbine", "price": 3500, ..., "damage_bar": 0.25, "fire_rate_bar": 0.75,
//     "clip_size_bar": 0.3, "reload_time_bar": 0.4 }
struct GunShopData {
  std::string name;
  int price = 0;
  float damage_bar = 0.0f;
  float fire_rate_bar = 0.0f;
  float clip_size_bar = 0.0f;
  float reload_time_bar = 0.0f;
};

inline constexpr int kMaxGunPrice = 10000000;

// Reads the shop's side of the gun table; throws DataError on the first bad field.
std::vector<GunShopData> load_gun_shop(const std::filesystem::path& file, const std::string& display_name);
// Reads the shop's side of guns.json from the assets folder.
std::vector<GunShopData> load_gun_shop(const std::filesystem::path& assets_dir);

// The gun list as the game scripts read it.
game::GunCatalogue make_gun_catalogue(const std::vector<GunShopData>& guns);
// Publishes the gun list as the game::GunCatalogue world service the weapon inventory reads.
void install_gun_catalogue(eng::World& world, const std::vector<GunShopData>& guns);
// Reads the shop's side of guns.json from the assets folder and publishes it.
void install_gun_catalogue(eng::World& world, const std::filesystem::path& assets_dir);

}  // namespace content
