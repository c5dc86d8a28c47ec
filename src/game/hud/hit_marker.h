#pragma once
// The mark round the crosshair that says a round told: four short diagonal strokes, white for a
// hit (gold for a headshot), larger, red and longer-lived for a kill. It listens to the player's
// hits through the kit's combat events, so the sounds can hook the same moments.

#include <array>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Image;
}

namespace kit {
struct CharacterHitEvent;
}

namespace game {

enum class HitLook { none, hit, headshot, kill };

class HitMarker : public eng::Script<HitMarker> {
 public:
  static constexpr std::string_view kClassName = "HitMarker";

  void awake() override;
  void start() override;
  void update() override;
  void on_destroy() override;

  // What shows now.
  HitLook look() const { return look_; }
  // The strokes' colour and how far each stands from the centre now, in reference pixels.
  glm::vec4 colour() const { return colour_; }
  float reach() const { return reach_; }

  float hit_seconds = 0.25f;
  float kill_seconds = 0.6f;

 private:
  void on_hit(const kit::CharacterHitEvent& e);
  void draw();

  static constexpr int kStrokes = 4;
  static constexpr int kDotsPerStroke = 3;
  std::array<eng::Handle<eng::Image>, kStrokes * kDotsPerStroke> dots_;
  HitLook look_ = HitLook::none;
  double shown_at_ = -1e9;
  glm::vec4 colour_{0.0f};
  float reach_ = 0.0f;
  int listener_ = 0;
};

}  // namespace game
