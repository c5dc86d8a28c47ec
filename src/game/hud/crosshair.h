#pragma once
// The aim's cross at the centre of the screen: four ticks that stand as far from the centre as a
// shot of the gun in hand may stray, so the cross opens while the gun fires and closes as it
// settles, and a centre dot. It turns red over a living enemy. With the knife only the dot shows.

#include <array>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/hud/hud_marks.h"

namespace eng {
class Image;
}

namespace game {

class Crosshair : public eng::Script<Crosshair> {
 public:
  static constexpr std::string_view kClassName = "Crosshair";

  // Builds the ticks and the dot on its own object.
  void awake() override;
  void update() override;

  // How far each tick's inner end stands from the centre, in reference pixels: where a shot that
  // strays by spread_degrees lands on a view fov_degrees high (never closer than the dot).
  static float gap_for(float spread_degrees, float fov_degrees);
  float gap() const { return gap_; }
  bool over_enemy() const { return over_enemy_; }

 private:
  PlayerParts parts_;
  std::array<eng::Handle<eng::Image>, 4> ticks_;
  eng::Handle<eng::Image> dot_;
  float gap_ = 0.0f;
  bool over_enemy_ = false;
};

}  // namespace game
