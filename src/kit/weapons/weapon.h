#pragma once
// One weapon of the player's list: a melee weapon, a gun or the grenade. It holds its stats, the
// owned flag and its ammunition: the rounds in the magazine and those in reserve. For the grenade
// `ammo` is the number of grenades left to throw.

#include "engine/core/component.h"
#include "kit/weapons/gun_stats.h"

namespace kit {

enum class WeaponKind { melee, gun, grenade };

class Weapon : public eng::Component {
 public:
  Weapon() = default;
  Weapon(WeaponKind kind, GunStats stats) : kind(kind), stats(std::move(stats)) {
    ammo = this->stats.magazine;
    reserve = this->stats.reserve;
  }
  std::string_view class_name() const override { return "Weapon"; }

  bool uses_ammo() const { return kind != WeaponKind::melee; }
  // Whether a shot or throw could happen now as far as ammunition goes.
  bool has_ammo() const { return !uses_ammo() || ammo > 0; }

  WeaponKind kind = WeaponKind::gun;
  GunStats stats;
  bool owned = false;
  int ammo = 0;
  int reserve = 0;
};

}  // namespace kit
