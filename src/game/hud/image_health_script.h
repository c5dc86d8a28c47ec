#pragma once
// The health bar: a filled image showing the player's current hit points over the hit points it
// started with. The player's status writes healthScriptRef (the HUD connects the two); the bar
// only reads it and redraws when it changed.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Image;
}

namespace game {

class ImageHealthScript : public eng::Script<ImageHealthScript> {
 public:
  static constexpr std::string_view kClassName = "ImageHealthScript";

  // The player's current hit points as a whole number.
  float healthScriptRef = 0.0f;
  // The value drawn last; a value no health takes, so the first frame always draws.
  float oldHealth = -555.0f;
  // healthScriptRef when the bar started: the bar's full scale.
  float startingHealth = 0.0f;
  eng::Handle<eng::Image> fillBar;

  // Finds the image on its own object and takes its full scale.
  void start() override;
  // Redraws the fill when the hit points changed.
  void update() override;
};

}  // namespace game
