#pragma once
// The HUD's ammunition read-out, "magazine / reserve" of the gun in hand, "RELOAD" once its
// magazine is empty while rounds are left in reserve (the grenades left while the grenade is in
// hand, "-" for the melee weapon), on the text of its own object.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace kit {
class WeaponList;
}

namespace game {

class AmmoCounter : public eng::Script<AmmoCounter> {
 public:
  static constexpr std::string_view kClassName = "AmmoCounter";

  void update() override;

 private:
  eng::Handle<kit::WeaponList> weapons_;
};

}  // namespace game
