#include "game/hud/image_health_script.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/ui/widgets.h"

namespace game {

void ImageHealthScript::start() {
  fillBar = object().get_component<eng::Image>();
  startingHealth = healthScriptRef;
}

void ImageHealthScript::update() {
  if (healthScriptRef != oldHealth) {
    if (eng::Image* image = fillBar.get()) {
      // Without a positive full scale there is nothing to measure against: the bar shows empty
      // rather than a division by zero.
      const float fill = startingHealth > 0.0f ? healthScriptRef / startingHealth : 0.0f;
      image->set_fill_amount(std::isfinite(fill) ? fill : 0.0f);
    }
  }
  oldHealth = healthScriptRef;
}

}  // namespace game
