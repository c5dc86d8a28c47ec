/*
 * Turns combat hit events into a short-lived, fading mark made of small dots. An event stores only
 * a look and the game time it began; the drawing code derives colour, size and reach from those
 * two, frame by frame, until the look's lifetime runs out. The dots are made in the awake step,
 * before the start step subscribes to hits, so an event finds them ready.
 */
#include "game/hud/hit_marker.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "game/hud/hud_marks.h"
#include "kit/kit.h"

namespace game {

namespace {
constexpr glm::vec4 kHit{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kHeadshot{1.0f, 0.82f, 0.25f, 1.0f};
constexpr glm::vec4 kKill{0.95f, 0.12f, 0.1f, 1.0f};
// The strokes run out from the centre along the diagonals.
constexpr glm::vec2 kDiagonals[] = {{0.7071f, 0.7071f}, {-0.7071f, 0.7071f}, {-0.7071f, -0.7071f}, {0.7071f, -0.7071f}};
}  // namespace

void HitMarker::awake() {
  for (std::size_t i = 0; i < dots_.size(); ++i) {
    // Three dots share a stroke and its name: dots 0 to 2 are "HitMarkerStroke1", dots 9 to 11
    // "HitMarkerStroke4".
    dots_[i] = &add_mark(object(), "HitMarkerStroke" + std::to_string(i / kDotsPerStroke + 1), {4.0f, 4.0f}, kHit);
  }
  draw();
}

void HitMarker::start() {
  kit::CombatEvents::Listener l;
  l.character_hit = [this](const kit::CharacterHitEvent& e) { on_hit(e); };
  listener_ = kit::CombatEvents::of(world()).listen(std::move(l));
}

// The callback holds a bare pointer to this marker, so it has to be removed here or a later hit
// would call into a destroyed object.
void HitMarker::on_destroy() { kit::CombatEvents::of(world()).forget(listener_); }

void HitMarker::on_hit(const kit::CharacterHitEvent& e) {
  // A kill outranks a hit that lands while it still shows (a shotgun's pellets land together).
  const bool kill_showing = look_ == HitLook::kill && world().time().game_time - shown_at_ < kill_seconds;
  // After a kill at 10.0 s, a headshot at 10.3 s is dropped, while a second kill passes and
  // restarts the timer.
  if (kill_showing && !e.killed) return;
  look_ = e.killed ? HitLook::kill : e.headshot ? HitLook::headshot : HitLook::hit;
  shown_at_ = world().time().game_time;
  draw();
}

void HitMarker::update() {
  if (look_ == HitLook::none) return;
  const double age = world().time().game_time - shown_at_;
  // The draw after expiry is the one that hides the dots; later frames return early.
  if (age >= (look_ == HitLook::kill ? kill_seconds : hit_seconds)) look_ = HitLook::none;
  draw();
}

void HitMarker::draw() {
  const bool kill = look_ == HitLook::kill;
  const float life = kill ? kill_seconds : hit_seconds;
  const float age = static_cast<float>(world().time().game_time - shown_at_);
  // The 0.01 floor avoids dividing by zero if a lifetime is set to 0.
  const float fade = look_ == HitLook::none ? 0.0f : std::clamp(1.0f - age / std::max(life, 0.01f), 0.0f, 1.0f);
  colour_ = kill ? kKill : look_ == HitLook::headshot ? kHeadshot : kHit;
  // Full opacity holds until fade drops below 0.625, about 0.09 s into a 0.25 s hit.
  colour_.a *= std::clamp(fade * 1.6f, 0.0f, 1.0f);
  // A kill's strokes are bigger and burst outwards as they fade.
  const float dot = kill ? 6.0f : 4.0f;
  reach_ = (kill ? 16.0f : 12.0f) + (kill ? 8.0f * (1.0f - fade) : 0.0f);
  for (std::size_t i = 0; i < dots_.size(); ++i) {
    eng::Image* d = dots_[i].get();
    if (!d) continue;
    d->object().set_active(look_ != HitLook::none);
    d->colour = colour_;
    const glm::vec2 along = kDiagonals[i / kDotsPerStroke];
    // Spacing of 0.8 dot puts a hit's dots at 12, 15.2 and 18.4 from the centre.
    const float step = static_cast<float>(i % kDotsPerStroke) * dot * 0.8f;
    place_mark(*d, along * (reach_ + step), glm::vec2(dot));
  }
}

}  // namespace game
