#pragma once
// What the fight reports for the eyes: shots, impacts, explosions and hits on the player. The
// weapons and enemies report them as they happen; effects listen. Listening changes nothing in
// the fight (the game's own hooks are CombatHooks).

#include <functional>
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

class CombatEvents {
 public:
  struct Listener {
    std::function<void(const ShotEvent&)> shot;
    std::function<void(const ImpactEvent&)> impact;
    std::function<void(const ExplosionEvent&)> explosion;
    std::function<void(const PlayerHitEvent&)> player_hit;
  };

  // Adds a listener; the returned id removes it.
  int listen(Listener listener);
  void forget(int id);

  void shot(const ShotEvent& e) const;
  void impact(const ImpactEvent& e) const;
  void explosion(const ExplosionEvent& e) const;
  void player_hit(const PlayerHitEvent& e) const;

  // The world's events, kept in the kit's services, with no listener until one is added.
  static CombatEvents& of(eng::World& world);

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int next_id_ = 1;
};

}  // namespace kit
