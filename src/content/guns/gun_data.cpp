/*
 * Turns guns.json into two lists over the same entries: the combat numbers as kit::GunStats, and
 * the prices and bar fractions as GunShopData. Both loaders read through DataNode, insist on
 * exactly kGunCount entries and keep file order, so index 0 in either list is the first gun. The
 * shop list then passes through make_gun_catalogue and is published in the world's services, while
 * the combat list goes back to the caller.
 */
#include "content/guns/gun_data.h"

#include <memory>
#include <set>
#include <string>

#include "content/data/data_file.h"
#include "engine/core/world.h"
#include "game/core/game_services.h"
#include "game/hud/gun_catalogue.h"

namespace content {

std::vector<kit::GunStats> load_gun_stats(const std::filesystem::path& file, const std::string& display_name) {
  DataNode root = load_data_file(file, display_name);
  DataNode list = root["guns"];
  std::vector<DataNode> entries = list.as_array(kGunCount);
  if (entries.size() != static_cast<std::size_t>(kGunCount)) {
    list.fail("must hold exactly " + std::to_string(kGunCount) + " guns, found " + std::to_string(entries.size()));
  }
  std::vector<kit::GunStats> guns;
  std::set<std::string> names;
  for (const DataNode& entry : entries) {
    kit::GunStats g;
    DataNode name = entry["name"];
    g.name = name.as_name();
    // insert reports false for a name already in the set; failing on the name node makes the error
    // point at the later of the two entries.
    if (!names.insert(g.name).second) name.fail("is the name of an earlier gun");
    g.damage = entry["damage"].as_float(1.0f, 1000.0f);
    g.range = entry["range"].as_float(1.0f, 1000.0f);
    g.spread_degrees = entry["spread_degrees"].as_float(0.0f, 45.0f);
    g.fire_rate = entry["fire_rate"].as_float(0.1f, 60.0f);
    g.magazine = entry["magazine"].as_int(1, 1000);
    g.reserve = entry["reserve"].as_int(0, 10000);
    g.reload_seconds = entry["reload_seconds"].as_float(0.0f, 30.0f);
    g.pellets = entry["pellets"].as_int(1, 32);
    g.automatic = entry["automatic"].as_bool();
    g.sound = entry["sound"].as_name();
    // The feel of a gun is optional; a gun without it handles like the rest.
    if (auto v = entry.optional("aim_zoom")) g.aim_zoom = v->as_float(0.05f, 1.0f);
    // A field left out keeps the default that kit::GunStats gives the member; the range applies
    // only to a value that is given.
    if (auto v = entry.optional("recoil_degrees")) g.recoil_degrees = v->as_float(0.0f, 20.0f);
    if (auto v = entry.optional("spread_per_shot_degrees")) g.spread_per_shot_degrees = v->as_float(0.0f, 10.0f);
    if (auto v = entry.optional("max_extra_spread_degrees")) g.max_extra_spread_degrees = v->as_float(0.0f, 30.0f);
    if (auto v = entry.optional("headshot_multiplier")) g.headshot_multiplier = v->as_float(1.0f, 10.0f);
    guns.push_back(std::move(g));
  }
  return guns;
}

// For an assets_dir of demo/assets the file opened is demo/assets/guns.json, while errors call it
// assets/guns.json.
std::vector<kit::GunStats> load_gun_stats(const std::filesystem::path& assets_dir) {
  return load_gun_stats(assets_dir / "guns.json", (assets_dir.filename() / "guns.json").string());
}

namespace {

// The table's entries, which must be exactly the eleven guns.
std::vector<DataNode> gun_entries(const DataNode& root) {
  DataNode list = root["guns"];
  std::vector<DataNode> entries = list.as_array(kGunCount);
  if (entries.size() != static_cast<std::size_t>(kGunCount)) {
    list.fail("must hold exactly " + std::to_string(kGunCount) + " guns, found " + std::to_string(entries.size()));
  }
  return entries;
}

}  // namespace

std::vector<GunShopData> load_gun_shop(const std::filesystem::path& file, const std::string& display_name) {
  DataNode root = load_data_file(file, display_name);
  std::vector<GunShopData> guns;
  // Only the shop fields are looked up here, so a bad combat value in the same entry stops
  // load_gun_stats and not this loader.
  for (const DataNode& entry : gun_entries(root)) {
    GunShopData g;
    g.name = entry["name"].as_name();
    g.price = entry["price"].as_int(0, kMaxGunPrice);
    g.damage_bar = entry["damage_bar"].as_float(0.0f, 1.0f);
    g.fire_rate_bar = entry["fire_rate_bar"].as_float(0.0f, 1.0f);
    g.clip_size_bar = entry["clip_size_bar"].as_float(0.0f, 1.0f);
    g.reload_time_bar = entry["reload_time_bar"].as_float(0.0f, 1.0f);
    guns.push_back(std::move(g));
  }
  return guns;
}

std::vector<GunShopData> load_gun_shop(const std::filesystem::path& assets_dir) {
  return load_gun_shop(assets_dir / "guns.json", (assets_dir.filename() / "guns.json").string());
}

game::GunCatalogue make_gun_catalogue(const std::vector<GunShopData>& guns) {
  std::vector<game::GunCatalogueEntry> entries;
  for (const GunShopData& g : guns) {
    // The catalogue holds prices as float. The cast loses nothing, because kMaxGunPrice
    // (10,000,000) is below 16,777,216, up to which a float holds every whole number exactly.
    entries.push_back({.name = g.name,
                       .price = static_cast<float>(g.price),
                       .damage = g.damage_bar,
                       .fire_rate = g.fire_rate_bar,
                       .clip_size = g.clip_size_bar,
                       .reload_time = g.reload_time_bar});
  }
  return game::GunCatalogue(std::move(entries));
}

void install_gun_catalogue(eng::World& world, const std::vector<GunShopData>& guns) {
  // Assigning a new catalogue replaces the one published before, so a second call swaps the list
  // instead of adding to it.
  game::services(world).guns = std::make_unique<game::GunCatalogue>(make_gun_catalogue(guns));
}

void install_gun_catalogue(eng::World& world, const std::filesystem::path& assets_dir) {
  install_gun_catalogue(world, load_gun_shop(assets_dir));
}

}  // namespace content
