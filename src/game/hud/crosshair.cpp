/*
 * Draws the aim's cross from the state of the weapon in hand. The marks are built once on waking;
 * each update then finds the player's parts, turns the gun's spread and the camera's view into a
 * gap, and moves and colours the marks to match.
 */
#include "game/hud/crosshair.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/core/object.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/widgets.h"
#include "kit/kit.h"

namespace game {

namespace {
constexpr float kMinGap = 6.0f;
constexpr float kMaxGap = 160.0f;
constexpr float kTickLength = 14.0f;
constexpr float kTickWidth = 3.0f;
constexpr glm::vec4 kCalm{1.0f, 1.0f, 1.0f, 0.9f};
constexpr glm::vec4 kOnEnemy{1.0f, 0.25f, 0.2f, 0.95f};
// Up, down, left, right.
constexpr glm::vec2 kWays[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
}  // namespace

float Crosshair::gap_for(float spread_degrees, float fov_degrees) {
  const float half_view = glm::radians(std::clamp(fov_degrees, 1.0f, 170.0f) * 0.5f);
  const float stray = glm::radians(std::clamp(spread_degrees, 0.0f, 80.0f));
  // The ratio of tangents is the share of half the screen height that the stray covers. With 5
  // degrees of spread on a 60 degree view it is 0.087 / 0.577, about 0.15 of that half. The clamps
  // above keep the divisor above zero and the spread's tangent finite.
  const float gap = std::tan(stray) / std::tan(half_view) * (eng::kReferenceHeight * 0.5f);
  return std::clamp(gap, kMinGap, kMaxGap);
}

void Crosshair::awake() {
  const char* names[] = {"CrosshairTop", "CrosshairBottom", "CrosshairLeft", "CrosshairRight"};
  for (std::size_t i = 0; i < ticks_.size(); ++i) {
    // Ticks above and below the centre stand upright, 3 by 14; those at the sides lie flat, 14 by
    // 3.
    const glm::vec2 size = kWays[i].x == 0.0f ? glm::vec2(kTickWidth, kTickLength) : glm::vec2(kTickLength, kTickWidth);
    ticks_[i] = &add_mark(object(), names[i], size, kCalm);
  }
  dot_ = &add_mark(object(), "CrosshairDot", {3.0f, 3.0f}, kCalm);
}

void Crosshair::update() {
  parts_.find(world());
  const kit::WeaponList* list = parts_.weapons();
  const kit::Weapon* weapon = list ? list->current() : nullptr;
  const bool gun = weapon && weapon->kind == kit::WeaponKind::gun;
  const float fov = parts_.camera() ? parts_.camera()->field_of_view : 60.0f;
  // Without a gun the spread counts as 0, which gives the smallest gap, 6.
  gap_ = gap_for(gun ? list->current_spread_degrees() : 0.0f, fov);
  over_enemy_ = list && list->enemy_in_sights();
  const glm::vec4 colour = over_enemy_ ? kOnEnemy : kCalm;
  for (std::size_t i = 0; i < ticks_.size(); ++i) {
    eng::Image* tick = ticks_[i].get();
    if (!tick) continue;
    tick->object().set_active(gun);
    tick->colour = colour;
    // Half a tick's length is added so that the inner end, not the middle, stands at the gap: a
    // gap of 20 puts the middle at 27.
    place_mark(*tick, kWays[i] * (gap_ + kTickLength * 0.5f));
  }
  if (eng::Image* dot = dot_.get()) dot->colour = colour;
}

}  // namespace game
