#pragma once
// Shows which way harm came from: a red arrow of three marks on a ring round the centre, pointing
// at whoever hit the player (straight up: ahead; down: behind; left and right as seen). It keeps
// pointing at that place as the player turns, and fades within a second or so. One arrow per
// recent attacker, up to four.

#include <array>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/hud/hud_marks.h"

namespace eng {
class Image;
}

namespace game {

class DamageIndicator : public eng::Script<DamageIndicator> {
 public:
  static constexpr std::string_view kClassName = "DamageIndicator";
  static constexpr int kArrows = 4;

  void awake() override;
  void start() override;
  void update() override;
  void on_destroy() override;

  // Turns harm that came from a world point into an arrow.
  void show_hit_from(glm::vec3 from);
  // How many arrows show now.
  int showing() const;
  // The way the newest arrow points on screen (x right, y up, unit length); zero when none shows.
  glm::vec2 direction() const;

  float seconds = 1.2f;
  float ring = 120.0f;  // reference pixels from the centre to the arrow's first mark

 private:
  struct Arrow {
    glm::vec3 from{0.0f};
    double at = -1e9;
    glm::vec2 way{0.0f};
    std::array<eng::Handle<eng::Image>, 3> marks;
  };
  glm::vec2 screen_way(glm::vec3 from) const;
  void draw(Arrow& arrow, double now);

  PlayerParts parts_;
  std::array<Arrow, kArrows> arrows_;
  int newest_ = -1;
  int listener_ = 0;
};

}  // namespace game
