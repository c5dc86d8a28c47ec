/*
 * Carries the weapon in hand from a held trigger to damage. Each update settles the recoil, makes
 * the first draw, completes a due reload and then passes a held trigger to fire, which hands over
 * to shoot, throw_grenade or reload. shoot casts one ray per pellet, and strike finds the
 * character that the object hit belongs to. Waiting is stored as game times compared with now(),
 * so nothing counts down; a negative reload_done_at_ means no reload is running.
 */
#include "kit/weapons/weapon_list.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "kit/characters/enemy_ai.h"
#include "kit/characters/hit.h"
#include "kit/characters/npc_damage.h"
#include "kit/effects/combat_events.h"
#include "kit/effects/sound_cues.h"
#include "kit/physics/physics_world.h"
#include "kit/physics/pose.h"
#include "kit/weapons/grenade.h"
#include "kit/weapons/spread.h"

namespace kit {

namespace {
// Two shots a frame apart land in the same frame; the clock is compared with this slack.
constexpr double kTimeSlack = 1e-6;
// An empty gun's trigger clicks at most this often while held.
constexpr double kDryFireSeconds = 0.3;

// Whether object belongs to a character that is still alive (a corpse takes rounds silently).
bool living_npc(const eng::Object* object) {
  // The object hit may be a child part of the character, so the search climbs the parents, and the
  // nearest NpcDamage decides.
  for (const eng::Object* o = object; o; o = o->parent()) {
    if (const auto* npc = o->get_component<NpcDamage>()) return !npc->dead();
  }
  return false;
}

}  // namespace

double WeaponList::now() const { return world().time().game_time; }

Weapon* WeaponList::weapon(int index) const {
  // current_ is -1 with nothing in hand, and this check turns that into null for current().
  if (index < 0 || index >= static_cast<int>(weapons.size())) return nullptr;
  return weapons[static_cast<std::size_t>(index)].get();
}

eng::Object* WeaponList::weapon_object(int index) const {
  Weapon* w = weapon(index);
  return w ? &w->object() : nullptr;
}

void WeaponList::update() {
  // Settling comes before the trigger is looked at, so a shot in this update uses the spread as it
  // stands now.
  recoil_.settle(static_cast<float>(now() - settled_at_));
  settled_at_ = now();
  if (holstered_) return;
  // The first draw waits for the first update and falls back to the melee weapon when the chosen
  // one is missing or not owned. An earlier switch_to sets the flag and so takes its place.
  if (!started_drawing_) {
    started_drawing_ = true;
    Weapon* first = weapon(first_weapon);
    draw(first && first->owned ? first_weapon : kMelee, 0.0f);
  }
  // Done before the trigger check, since fire refuses while a reload is running; a held automatic
  // gun can then shoot in this same update.
  if (reloading() && now() + kTimeSlack >= reload_done_at_) finish_reload();
  Weapon* w = current();
  if (w && trigger_) {
    const bool pulled = !trigger_was_held_;
    // A gun that is not automatic needs a fresh pull. Melee weapons and grenades repeat while the
    // trigger is held, at the pace their ready times allow.
    if (w->kind != WeaponKind::gun || w->stats.automatic || pulled) fire();
  }
  trigger_was_held_ = trigger_;
}

void WeaponList::draw(int index, float delay) {
  Weapon* w = weapon(index);
  if (!w) return;
  const bool changed = index != current_;
  current_ = index;
  // Drops a running reload. No rounds are lost, because they move only in finish_reload.
  reload_done_at_ = -1.0;
  recoil_.reset();
  // Keeps the longer wait, so switching cannot cut short the pause after a shot: ready at 10.8, a
  // draw at 10.0 with a delay of 0.3 still leaves 10.8.
  ready_at_ = std::max(ready_at_, now() + delay);
  for (int i = 0; i < static_cast<int>(weapons.size()); ++i) {
    if (eng::Object* o = weapon_object(i)) o->set_active(i == index);
  }
  // A melee weapon is always at hand, whatever the content says.
  if (Weapon* melee = weapon(kMelee)) melee->owned = true;
  if (changed) CombatEvents::of(world()).weapon({index, false});
}

bool WeaponList::switch_to(int index) {
  if (holstered_) return false;
  Weapon* w = weapon(index);
  if (!w || !(w->owned || index == kMelee)) return false;
  started_drawing_ = true;
  // Asking for the weapon already in hand succeeds without a new draw, so its reload and recoil
  // carry on.
  if (index != current_) {
    if (current_ >= 0) SoundCues::of(world()).play_at_ears(cue::kWeaponSwitch);
    draw(index, current_ < 0 ? 0.0f : draw_seconds);
  }
  return true;
}

void WeaponList::next_weapon() {
  const int n = static_cast<int>(weapons.size());
  // The last step comes back to the starting weapon, where switch_to changes nothing. With an
  // empty list the loop never runs, so there is no remainder by zero.
  for (int step = 1; step <= n; ++step) {
    const int i = ((current_ < 0 ? 0 : current_) + step) % n;
    if (Weapon* w = weapon(i); w && (w->owned || i == kMelee)) {
      switch_to(i);
      return;
    }
  }
}

void WeaponList::previous_weapon() {
  const int n = static_cast<int>(weapons.size());
  for (int step = 1; step <= n; ++step) {
    // The remainder of a negative number is negative in C++, hence the added n: with 13 weapons,
    // one step back from 0 gives -1, then 12.
    const int i = (((current_ < 0 ? 0 : current_) - step) % n + n) % n;
    if (Weapon* w = weapon(i); w && (w->owned || i == kMelee)) {
      switch_to(i);
      return;
    }
  }
}

bool WeaponList::fire() {
  Weapon* w = current();
  if (!w || holstered_ || reloading()) return false;
  if (now() + kTimeSlack < ready_at_) return false;
  if (w->kind == WeaponKind::grenade) {
    if (!throw_grenade()) return false;
    // Takes over the grenade's own cooldown, which also runs when throw_grenade is called
    // directly.
    ready_at_ = grenade_ready_at_;
    return true;
  }
  if (!w->has_ammo()) {
    // Firing an empty gun starts a reload. The click and its pause come only when the reload is
    // refused, as with no reserve left.
    if (!reload()) {
      SoundCues::of(world()).play_at_ears(cue::kDryFire);
      ready_at_ = now() + kDryFireSeconds;
    }
    return false;
  }
  return shoot(*w);
}

bool WeaponList::shoot(Weapon& w) {
  eng::Object* from = aim.get();
  // Checked before anything is spent, so a missing aim object costs no round and no waiting time.
  if (!from) return false;
  PhysicsWorld& physics = PhysicsWorld::of(world());
  const glm::vec3 origin = from->world_position();
  const glm::vec3 view = forward_of(*from);
  if (w.uses_ammo()) --w.ammo;
  // The rate is in shots per second: 10 gives a wait of 0.1 s. The floor of 0.01 prevents a
  // division by zero and limits the wait to about 100 s.
  ready_at_ = now() + 1.0 / std::max(w.stats.fire_rate, 0.01f);
  ++shots_fired_;
  last_hit_.reset();
  const SoundCues& cues = SoundCues::of(world());
  cues.play(w.kind == WeaponKind::melee ? cue::kKnife : std::string_view(w.stats.sound), origin);
  bool hurt_someone = false;
  CombatEvents& events = CombatEvents::of(world());
  // Read once, before on_shot, so all pellets share one cone and this shot's own recoil widens
  // only later ones.
  const float spread = current_spread_degrees();
  for (int p = 0; p < std::max(w.stats.pellets, 1); ++p) {
    const glm::vec3 dir = scatter(view, spread, world().random());
    auto hit = physics.raycast(origin, origin + dir * w.stats.range, layer::kShot, shooter.get());
    events.shot({origin, hit ? hit->point : origin + dir * w.stats.range, true, w.kind == WeaponKind::melee});
    if (!hit) continue;
    // With several pellets, the first one that hits something is the one remembered.
    if (!last_hit_) last_hit_ = hit;
    events.impact({hit->point, hit->normal, dir, hit->object});
    if (!hit->object) continue;
    // Must be asked before strike, which may kill the character and make it count as a corpse.
    hurt_someone = hurt_someone || living_npc(hit->object);
    strike(*hit->object, hit->point, dir, w.stats);
  }
  if (w.kind == WeaponKind::gun) recoil_.on_shot(w.stats, world().random());
  // One tick per shot that drew blood, however many pellets did.
  if (hurt_someone) cues.play_at_ears(cue::kHitTick);
  return true;
}

// Damages the character the object belongs to, more in the head, and tells who listens when it
// was a character.
void WeaponList::strike(eng::Object& target, glm::vec3 point, glm::vec3 direction, const GunStats& stats) {
  NpcDamage* npc = nullptr;
  eng::Object* character = nullptr;
  for (eng::Object* o = &target; o && !npc; o = o->parent()) {
    npc = o->get_component<NpcDamage>();
    // Ends on the object that carries the NpcDamage, because the loop stops as soon as one is
    // found.
    character = o;
  }
  if (!npc) {
    deal_damage(target, stats.damage, Hit{point, direction, stats.damage * 0.4f});
    return;
  }
  // Taken before the damage. A corpse still receives the hit but raises no event, so killed is
  // true only for the blow that ended a life.
  const bool was_alive = !npc->dead();
  const bool headshot = hits_head(*character, point);
  const float damage = stats.damage * (headshot ? std::max(stats.headshot_multiplier, 1.0f) : 1.0f);
  npc->apply_damage(damage, Hit{point, direction, damage * 0.4f});
  if (!was_alive) return;
  CombatEvents::of(world()).character_hit({.character = character,
                                           .point = point,
                                           .damage = damage,
                                           .headshot = headshot,
                                           .killed = npc->dead(),
                                           .enemy = character->get_component<EnemyAi>() != nullptr});
}

float WeaponList::current_spread_degrees() const {
  const Weapon* w = current();
  if (!w || w->kind != WeaponKind::gun) return 0.0f;
  return recoil_.spread_degrees(w->stats, stance_);
}

float WeaponList::aim_zoom() const {
  const Weapon* w = current();
  return w && w->kind == WeaponKind::gun ? std::clamp(w->stats.aim_zoom, 0.05f, 1.0f) : 1.0f;
}

bool WeaponList::reload() {
  Weapon* w = current();
  if (!w || holstered_ || reloading() || w->kind != WeaponKind::gun) return false;
  if (w->ammo >= w->stats.magazine || w->reserve <= 0) return false;
  reload_done_at_ = now() + w->stats.reload_seconds;
  CombatEvents::of(world()).weapon({current_, true});
  SoundCues::of(world()).play_at_ears(cue::kReload);
  return true;
}

void WeaponList::finish_reload() {
  reload_done_at_ = -1.0;
  Weapon* w = current();
  if (!w) return;
  // Moves what fits or what is left: a magazine of 30 with 12 rounds and 10 in reserve takes
  // min(18, 10) = 10, giving 22 and 0. A negative result, from an overfull magazine, moves
  // nothing.
  const int moved = std::min(w->stats.magazine - w->ammo, w->reserve);
  w->ammo += std::max(moved, 0);
  w->reserve -= std::max(moved, 0);
}

bool WeaponList::throw_grenade() {
  Weapon* g = weapon(kGrenade);
  eng::Object* from = aim.get();
  if (!g || !from || holstered_ || g->ammo <= 0) return false;
  // Grenades have their own timer, so a throw with a gun in hand neither waits for the gun nor
  // delays it.
  if (now() + kTimeSlack < grenade_ready_at_) return false;
  --g->ammo;
  grenade_ready_at_ = now() + grenade.cooldown_seconds;
  const glm::vec3 view = forward_of(*from);
  const glm::vec3 start = from->world_position() + view * 0.6f;
  SoundCues::of(world()).play_at_ears(cue::kGrenadePin);
  spawn_grenade(world(), start, view * grenade.throw_speed + glm::vec3(0, 2.5f, 0), grenade, shooter.get());
  return true;
}

bool WeaponList::enemy_in_sights() const {
  const Weapon* w = current();
  const eng::Object* from = aim.get();
  if (!w || !from || holstered_ || w->kind == WeaponKind::grenade) return false;
  const glm::vec3 origin = from->world_position();
  // Looks straight along the view without scatter, so it tells what is aimed at and not where the
  // next shot will land.
  auto hit = PhysicsWorld::of(world()).raycast(origin, origin + forward_of(*from) * w->stats.range, layer::kShot,
                                               shooter.get());
  if (!hit || !hit->object) return false;
  for (eng::Object* o = hit->object; o; o = o->parent()) {
    if (auto* npc = o->get_component<NpcDamage>()) return !npc->dead() && o->get_component<EnemyAi>() != nullptr;
  }
  return false;
}

void WeaponList::holster() {
  // Nothing in this class clears the flag again, and switch_to, fire, reload and throw_grenade all
  // refuse while it is set.
  holstered_ = true;
  trigger_ = false;
  reload_done_at_ = -1.0;
  for (int i = 0; i < static_cast<int>(weapons.size()); ++i) {
    if (eng::Object* o = weapon_object(i)) o->set_active(false);
  }
  current_ = -1;
}

int WeaponList::grenade_count() const {
  Weapon* g = weapon(kGrenade);
  return g ? g->ammo : 0;
}

void WeaponList::set_grenade_count(int count) {
  if (Weapon* g = weapon(kGrenade)) g->ammo = std::max(count, 0);
}

}  // namespace kit
