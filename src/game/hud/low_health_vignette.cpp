/*
 * Each frame turns the player's share of hit points into a strength, and that with a game-time
 * pulse into the image's alpha; a missing or dead player switches the image off.
 */
#include "game/hud/low_health_vignette.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "kit/kit.h"

namespace game {

void LowHealthVignette::update() {
  parts_.find(world());
  const kit::PlayerStatus* status = parts_.status();
  strength_ = 0.0f;
  if (status && !status->dead() && below > 0.0f) {
    const float share = status->hit_points / std::max(status->max_hit_points, 1.0f);
    // With below at 0.35, 14 of 100 hit points give (0.35 - 0.14) / 0.35 = 0.6, so alpha swings
    // between 0.65 and 0.8.
    strength_ = std::clamp((below - share) / below, 0.0f, 1.0f);
  }
  auto* image = object().get_component<eng::Image>();
  if (!image) return;
  // A beat a little over once a second, faster as the hit points run out.
  const float beat =
      0.5f + 0.5f * std::sin(static_cast<float>(world().time().game_time) * glm::two_pi<float>() * (1.1f + strength_));
  const float alpha = strength_ > 0.0f ? std::clamp(0.35f + 0.5f * strength_ + 0.15f * beat, 0.0f, 1.0f) : 0.0f;
  image->colour.a = alpha;
  image->set_enabled(alpha > 0.0f);
}

}  // namespace game
