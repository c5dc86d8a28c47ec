#pragma once
// A red shade that creeps in from the screen's edges once the player is badly hurt, deeper the
// lower the hit points and beating like a pulse, gone again once healed. Drawn by the image on its
// own object (the "vignette" sprite, stretched over the screen).

#include <string_view>

#include "engine/core/component.h"
#include "game/hud/hud_marks.h"

namespace game {

class LowHealthVignette : public eng::Script<LowHealthVignette> {
 public:
  static constexpr std::string_view kClassName = "LowHealthVignette";

  void update() override;

  // 0 (not shown) to 1 (at death's door), before the pulse.
  float strength() const { return strength_; }
  // Shows from this share of the full hit points down.
  float below = 0.35f;

 private:
  PlayerParts parts_;
  float strength_ = 0.0f;
};

}  // namespace game
