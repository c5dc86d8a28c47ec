#pragma once
// The weapon inventory's gun list as the game scripts read it: for each gun, in shop order (gun p
// is the kit's weapon p + 1), its name, its price in cash and the fill fractions of the four stat
// bars. Content fills it from the gun table into the game's services (game/core/game_services.h:
// gun_catalogue(world)).

#include <string>
#include <utility>
#include <vector>

namespace game {

struct GunCatalogueEntry {
  std::string name;
  float price = 0.0f;   // cash; gun 0 is owned from the first start and costs nothing
  float damage = 0.0f;  // bar fill fractions, 0 to 1
  float fire_rate = 0.0f;
  float clip_size = 0.0f;
  float reload_time = 0.0f;
};

class GunCatalogue {
 public:
  GunCatalogue() = default;
  explicit GunCatalogue(std::vector<GunCatalogueEntry> guns) : guns_(std::move(guns)) {}

  // Number of guns; positions run from 0 to size() - 1.
  int size() const { return static_cast<int>(guns_.size()); }
  // The gun at a position, or null outside the list.
  const GunCatalogueEntry* gun(int position) const {
    if (position < 0 || position >= size()) return nullptr;
    return &guns_[static_cast<std::size_t>(position)];
  }
  const std::vector<GunCatalogueEntry>& guns() const { return guns_; }

 private:
  std::vector<GunCatalogueEntry> guns_;
};

}  // namespace game
