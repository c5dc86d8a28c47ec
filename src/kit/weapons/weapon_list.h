#pragma once
// The player's weapons on the object named "FPS Weapons", in a fixed order: 0 the melee weapon
// (not one of the shop's guns), 1 to 11 the eleven guns, 12 the grenade. Only owned weapons can
// be drawn; the melee weapon is always owned. Shots are Bullet raycasts from the aim object (the
// camera) along its view, each gun with its own damage, range, spread and fire rate; the spread
// opens while firing and the view climbs (Recoil), and a round in the head deals the gun's
// headshot multiple. The player's hits, draws and reloads are told through CombatEvents.

#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "kit/physics/physics_types.h"
#include "kit/weapons/recoil.h"
#include "kit/weapons/weapon.h"

namespace kit {

struct GrenadeStats {
  float fuse_seconds = 2.5f;
  float radius = 6.0f;        // metres; damage falls linearly to 0 at this distance
  float damage = 150.0f;      // at the centre
  float throw_speed = 14.0f;  // metres per second
  float cooldown_seconds = 1.0f;
};

class WeaponList : public eng::Component {
 public:
  static constexpr int kMelee = 0;
  static constexpr int kFirstGun = 1;
  static constexpr int kGunCount = 11;
  static constexpr int kGrenade = 12;
  static constexpr int kCount = 13;

  std::string_view class_name() const override { return "WeaponList"; }
  void update() override;

  // The weapon at a position of the order, or null.
  Weapon* weapon(int index) const;
  eng::Object* weapon_object(int index) const;
  // The weapon in hand, or null before the first draw and after holstering.
  Weapon* current() const { return weapon(current_); }
  int current_index() const { return current_; }

  // Draws an owned weapon; false (and nothing changes) for an unowned or unknown one.
  bool switch_to(int index);
  // Draws the next (previous) owned weapon in the order, wrapping around.
  void next_weapon();
  void previous_weapon();
  // Holds or releases the trigger; automatic guns fire while held, others once per pull.
  void set_trigger(bool held) { trigger_ = held; }
  // One shot, swing or throw of the weapon in hand now, if its rate, ammunition and state allow.
  bool fire();
  // Starts a reload of the gun in hand; false when full, out of reserve or busy.
  bool reload();
  bool reloading() const { return reload_done_at_ >= 0.0; }
  // Throws a grenade whatever is in hand, if any are left.
  bool throw_grenade();
  // Whether a living enemy is the first thing along the aim's view within the range of the
  // weapon in hand (never with the grenade in hand).
  bool enemy_in_sights() const;
  // Puts everything away for good (the player died).
  void holster();

  // The grenade weapon's ammunition: the grenades left to throw.
  int grenade_count() const;
  void set_grenade_count(int count);

  // The player's stance this frame (the controller sets it), which widens or steadies the spread.
  void set_stance(const AimStance& stance) { stance_ = stance; }
  const AimStance& stance() const { return stance_; }
  // The cone the next shot of the weapon in hand may stray within, in degrees (0 without a gun).
  float current_spread_degrees() const;
  // The spread, the climb and the heat of the weapon in hand.
  const Recoil& recoil() const { return recoil_; }
  // The view's width while aiming the weapon in hand, as a share of the normal width.
  float aim_zoom() const;

  int shots_fired() const { return shots_fired_; }
  // What the last shot or swing hit.
  const std::optional<RayHit>& last_hit() const { return last_hit_; }

  std::vector<eng::Handle<Weapon>> weapons;
  // The weapon drawn first; read at the first frame step, so set-up scripts may still set it.
  int first_weapon = kMelee;
  eng::Handle<eng::Object> aim;      // shots start at its position and go along its view
  eng::Handle<eng::Object> shooter;  // its colliders are never hit by its own shots
  GrenadeStats grenade;
  float draw_seconds = 0.3f;

 private:
  void draw(int index, float delay);
  bool shoot(Weapon& w);
  void finish_reload();
  void strike(eng::Object& target, glm::vec3 point, glm::vec3 direction, const GunStats& stats);
  double now() const;

  int current_ = -1;
  bool started_drawing_ = false;
  bool holstered_ = false;
  bool trigger_ = false;
  bool trigger_was_held_ = false;
  double ready_at_ = 0.0;  // next shot or swing allowed from this game time
  double reload_done_at_ = -1.0;
  double grenade_ready_at_ = 0.0;
  int shots_fired_ = 0;
  std::optional<RayHit> last_hit_;
  Recoil recoil_;
  AimStance stance_;
  double settled_at_ = 0.0;  // game time the recoil last settled
};

}  // namespace kit
