/*
 * Turns each reported hit on the player into an arrow that remembers the world point and the game
 * time of the hit. A hit picks one of a fixed set of slots and draws it at once; each update then
 * redraws all slots, working out the direction afresh from the camera and the fade from the age.
 * The marks are built on waking, before the listener registered at the start can ask for them.
 */
#include "game/hud/damage_indicator.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "kit/kit.h"

namespace game {

namespace {
constexpr glm::vec4 kRed{0.92f, 0.08f, 0.05f, 0.9f};
// Sizes run from the inner mark outwards, so the arrow narrows towards the attacker.
constexpr float kMarkSizes[] = {16.0f, 12.0f, 8.0f};
constexpr float kMarkStep = 13.0f;
}  // namespace

void DamageIndicator::awake() {
  for (std::size_t a = 0; a < arrows_.size(); ++a) {
    for (std::size_t m = 0; m < arrows_[a].marks.size(); ++m) {
      eng::Image& mark = add_mark(object(), "DamageArrow" + std::to_string(a + 1), glm::vec2(kMarkSizes[m]), kRed);
      mark.object().set_active(false);
      arrows_[a].marks[m] = &mark;
    }
  }
}

void DamageIndicator::start() {
  kit::CombatEvents::Listener l;
  l.player_hit = [this](const kit::PlayerHitEvent& e) { show_hit_from(e.from); };
  listener_ = kit::CombatEvents::of(world()).listen(std::move(l));
}

// The listener holds a bare pointer to this object, so it must be forgotten before the object
// goes.
void DamageIndicator::on_destroy() { kit::CombatEvents::of(world()).forget(listener_); }

void DamageIndicator::show_hit_from(glm::vec3 from) {
  parts_.find(world());
  const double now = world().time().game_time;
  // The same attacker again renews its arrow; a new one takes the oldest arrow.
  int slot = 0;
  // A hit within 1 unit of a live arrow's point counts as the same attacker. Otherwise the
  // smallest time wins: with hits at 10.0, 10.5, 10.2 and 10.8, a new place at 11.0 takes the
  // first slot. Unused slots start at -1e9, so they go before used ones.
  for (int i = 0; i < kArrows; ++i) {
    const Arrow& a = arrows_[static_cast<std::size_t>(i)];
    if (now - a.at < seconds && glm::length(a.from - from) < 1.0f) {
      slot = i;
      break;
    }
    if (a.at < arrows_[static_cast<std::size_t>(slot)].at) slot = i;
  }
  Arrow& arrow = arrows_[static_cast<std::size_t>(slot)];
  arrow.from = from;
  arrow.at = now;
  newest_ = slot;
  draw(arrow, now);
}

glm::vec2 DamageIndicator::screen_way(glm::vec3 from) const {
  const kit::Camera* camera = parts_.camera();
  if (!camera) return {0.0f, 1.0f};
  const eng::Object& eye = camera->object();
  const glm::quat view = kit::world_rotation(eye);
  glm::vec3 forward = view * glm::vec3(0, 0, -1);
  glm::vec3 to = from - eye.world_position();
  // Height is dropped from both vectors, so looking up or down does not bend the arrow.
  forward.y = 0.0f;
  to.y = 0.0f;
  // A view straight up or down, or a hit at the eye itself, has no level direction; normalising it
  // would divide by zero, so the arrow points up instead.
  if (glm::length(forward) < 1e-4f || glm::length(to) < 1e-4f) return {0.0f, 1.0f};
  forward = glm::normalize(forward);
  const glm::vec3 right = glm::cross(forward, glm::vec3(0, 1, 0));
  // The angle is 0 straight ahead and grows to the right. A hit from the right gives 90 degrees
  // and the way (1, 0); one from behind gives 180 degrees and (0, -1).
  const float angle = std::atan2(glm::dot(to, right), glm::dot(to, forward));
  return {std::sin(angle), std::cos(angle)};
}

void DamageIndicator::draw(Arrow& arrow, double now) {
  const float age = static_cast<float>(now - arrow.at);
  const bool shows = age >= 0.0f && age < seconds;
  if (shows) arrow.way = screen_way(arrow.from);
  const float fade = shows ? 1.0f - age / seconds : 0.0f;
  for (std::size_t m = 0; m < arrow.marks.size(); ++m) {
    eng::Image* mark = arrow.marks[m].get();
    if (!mark) continue;
    mark->object().set_active(shows);
    if (!shows) continue;
    // The colour is set afresh before its alpha is scaled, or the fade would multiply up frame
    // after frame.
    mark->colour = kRed;
    // The factor 1.5 holds full strength for the first third of the life: with 1.2 seconds, until
    // 0.4, then down to half at 0.8.
    mark->colour.a *= std::clamp(fade * 1.5f, 0.0f, 1.0f);
    place_mark(*mark, arrow.way * (ring + static_cast<float>(m) * kMarkStep));
  }
}

void DamageIndicator::update() {
  parts_.find(world());
  const double now = world().time().game_time;
  for (Arrow& arrow : arrows_) draw(arrow, now);
}

int DamageIndicator::showing() const {
  const double now = world().time().game_time;
  return static_cast<int>(std::count_if(arrows_.begin(), arrows_.end(),
                                        [&](const Arrow& a) { return now - a.at >= 0.0 && now - a.at < seconds; }));
}

glm::vec2 DamageIndicator::direction() const {
  if (newest_ < 0) return glm::vec2(0.0f);
  const Arrow& a = arrows_[static_cast<std::size_t>(newest_)];
  const double age = world().time().game_time - a.at;
  return age >= 0.0 && age < seconds ? screen_way(a.from) : glm::vec2(0.0f);
}

}  // namespace game
