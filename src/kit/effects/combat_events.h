#pragma once
// What the fight reports for the eyes and ears: shots, impacts, explosions, hits on the player,
// the player's hits on characters, weapon switches and reloads. The weapons and enemies report
// them as they happen; effects, the HUD and sounds listen. Listening changes nothing in the fight
// (the game's own hooks are CombatHooks).

#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

namespace eng {
class Object;
class World;
}  // namespace eng

namespace kit {

struct ShotEvent {
  glm::vec3 from{0.0f};  // the muzzle (the eye for the player's own shots)
  glm::vec3 to{0.0f};    // where the round stopped: the hit point or the end of its range
  bool by_player = false;
  bool blade = false;  // a knife's strike: no flash, smoke or tracer
};

struct ImpactEvent {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec3 direction{0.0f, 0.0f, -1.0f};  // the round's travel
  eng::Object* object = nullptr;           // what was hit; valid only while the event runs
};

struct ExplosionEvent {
  glm::vec3 centre{0.0f};
  float radius = 1.0f;
};

struct PlayerHitEvent {
  glm::vec3 from{0.0f};  // where the harm came from
  float amount = 0.0f;
};

// One of the player's shots, swings or grenades hurt a character (an enemy or a hostage).
struct CharacterHitEvent {
  eng::Object* character = nullptr;  // valid only while the event runs
  glm::vec3 point{0.0f};
  float damage = 0.0f;
  bool headshot = false;
  bool killed = false;  // this hit took the last hit points
  bool enemy = true;    // false for a hostage
};

// The player drew another weapon of the list (index in the list's order), or began a reload.
struct WeaponEvent {
  int index = -1;
  bool reload = false;  // true: a reload of that weapon began; false: it was drawn
};

class CombatEvents {
 public:
  struct Listener {
    std::function<void(const ShotEvent&)> shot;
    std::function<void(const ImpactEvent&)> impact;
    std::function<void(const ExplosionEvent&)> explosion;
    std::function<void(const PlayerHitEvent&)> player_hit;
    std::function<void(const CharacterHitEvent&)> character_hit;
    std::function<void(const WeaponEvent&)> weapon;
  };

  // Adds a listener; the returned id removes it.
  int listen(Listener listener);
  void forget(int id);

  void shot(const ShotEvent& e) const;
  void impact(const ImpactEvent& e) const;
  void explosion(const ExplosionEvent& e) const;
  void player_hit(const PlayerHitEvent& e) const;
  void character_hit(const CharacterHitEvent& e) const;
  void weapon(const WeaponEvent& e) const;

  // The world's events, kept in the kit's services, with no listener until one is added.
  static CombatEvents& of(eng::World& world);

 private:
  // Runs each listener's handler for one kind of event; see combat_events.cpp for listeners
  // added or removed while it runs.
  template <class Event, class Handler>
  void tell(Handler Listener::*handler, const Event& e) const;

  struct Entry {
    int id = 0;                          // 0: forgotten during a delivery, erased after it
    std::unique_ptr<Listener> listener;  // stays put while the list grows during a delivery
  };
  mutable std::vector<Entry> listeners_;
  mutable int dispatching_ = 0;
  int next_id_ = 1;
};

}  // namespace kit
