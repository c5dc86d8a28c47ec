#include "kit/effects/combat_events.h"

#include "kit/kit_services.h"

namespace kit {

int CombatEvents::listen(Listener listener) {
  listeners_.push_back({next_id_, std::make_unique<Listener>(std::move(listener))});
  return next_id_++;
}

void CombatEvents::forget(int id) {
  for (Entry& entry : listeners_) {
    if (entry.id == id) entry.id = 0;
  }
  if (dispatching_ == 0) std::erase_if(listeners_, [](const Entry& entry) { return entry.id == 0; });
}

// Walks the list in place, so an event allocates nothing. A listener added by a handler hears
// from the next event on; one forgotten by a handler is not called again, and its entry goes
// once the outermost delivery is over (the handler running may be its own).
template <class Event, class Handler>
void CombatEvents::tell(Handler Listener::*handler, const Event& e) const {
  ++dispatching_;
  const std::size_t count = listeners_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (listeners_[i].id == 0) continue;
    const Listener& listener = *listeners_[i].listener;
    if (listener.*handler) (listener.*handler)(e);
  }
  if (--dispatching_ == 0) std::erase_if(listeners_, [](const Entry& entry) { return entry.id == 0; });
}

void CombatEvents::shot(const ShotEvent& e) const { tell(&Listener::shot, e); }
void CombatEvents::impact(const ImpactEvent& e) const { tell(&Listener::impact, e); }
void CombatEvents::explosion(const ExplosionEvent& e) const { tell(&Listener::explosion, e); }
void CombatEvents::player_hit(const PlayerHitEvent& e) const { tell(&Listener::player_hit, e); }
void CombatEvents::character_hit(const CharacterHitEvent& e) const { tell(&Listener::character_hit, e); }
void CombatEvents::weapon(const WeaponEvent& e) const { tell(&Listener::weapon, e); }

CombatEvents& CombatEvents::of(eng::World& world) { return services(world).events; }

}  // namespace kit
