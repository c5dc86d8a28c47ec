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

void CombatEvents::shot(const ShotEvent& e) const { tell(&Listener::shot, e); }
void CombatEvents::impact(const ImpactEvent& e) const { tell(&Listener::impact, e); }
void CombatEvents::explosion(const ExplosionEvent& e) const { tell(&Listener::explosion, e); }
void CombatEvents::player_hit(const PlayerHitEvent& e) const { tell(&Listener::player_hit, e); }
void CombatEvents::character_hit(const CharacterHitEvent& e) const { tell(&Listener::character_hit, e); }
void CombatEvents::weapon(const WeaponEvent& e) const { tell(&Listener::weapon, e); }

CombatEvents& CombatEvents::of(eng::World& world) { return services(world).events; }

}  // namespace kit
