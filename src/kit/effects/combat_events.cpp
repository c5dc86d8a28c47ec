#include "kit/effects/combat_events.h"

#include "kit/kit_services.h"

namespace kit {

int CombatEvents::listen(Listener listener) {
  listeners_.emplace_back(next_id_, std::move(listener));
  return next_id_++;
}

void CombatEvents::forget(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

// A listener may add or remove listeners while it runs: each event walks a copy.
void CombatEvents::shot(const ShotEvent& e) const {
  for (const auto& [id, l] : std::vector(listeners_)) {
    if (l.shot) l.shot(e);
  }
}

void CombatEvents::impact(const ImpactEvent& e) const {
  for (const auto& [id, l] : std::vector(listeners_)) {
    if (l.impact) l.impact(e);
  }
}

void CombatEvents::explosion(const ExplosionEvent& e) const {
  for (const auto& [id, l] : std::vector(listeners_)) {
    if (l.explosion) l.explosion(e);
  }
}

void CombatEvents::player_hit(const PlayerHitEvent& e) const {
  for (const auto& [id, l] : std::vector(listeners_)) {
    if (l.player_hit) l.player_hit(e);
  }
}

CombatEvents& CombatEvents::of(eng::World& world) {
  return services(world).events;
}

}  // namespace kit
