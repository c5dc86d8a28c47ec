/*
 * Runs an enemy as a state machine stepped once per update. Senses come first: sight and grenade
 * checks on a 0.2 s clock, then hits and noises, which may change the state before the switch acts
 * on it. The states move it through walk_to and walk, turn it with turn_towards and fire through
 * try_shoot. Event listeners only leave a note for the next update. Motor velocity, walking_ and
 * aiming_ are cleared early in a live update, so a state must set them again every frame. Cover
 * points and fire tokens are shared with other enemies and must be handed back.
 */
#include "kit/characters/enemy_ai.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "kit/characters/cover_point.h"
#include "kit/characters/fire_tokens.h"
#include "kit/characters/flinch.h"
#include "kit/characters/npc_damage.h"
#include "kit/effects/combat_events.h"
#include "kit/effects/sound_cues.h"
#include "kit/kit_services.h"
#include "kit/navigation/navigation.h"
#include "kit/physics/character_motor.h"
#include "kit/physics/physics_world.h"
#include "kit/physics/pose.h"
#include "kit/player/player_status.h"
#include "kit/weapons/grenade.h"
#include "kit/weapons/spread.h"

namespace kit {

namespace {
constexpr float kLookInterval = 0.2f;  // seconds between sight checks
// Added to the player's position both for the sight check and for the aim, so it shoots at the
// spot it looks for.
const glm::vec3 kChest(0.0f, 1.2f, 0.0f);
constexpr float kCoverReached = 0.6f;
constexpr float kNoiseReached = 1.5f;
constexpr double kRespotGap = 2.0;           // unseen this long, the next sighting counts as a new one
constexpr float kLookAroundDegrees = 90.0f;  // per second, while looking about at a noise

// Brings an angle into -180 up to but not including 180, so a difference of headings gives the
// short way round: 340 becomes -20 and -190 becomes 170. fmod keeps the sign of its input, hence
// the extra 360 for negative results.
float wrap_degrees(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  if (a < 0.0f) a += 360.0f;
  return a - 180.0f;
}

// Distance over the ground; height is ignored, so a goal a little above or below the feet can
// still be reached.
float flat_distance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
}  // namespace

// The listeners capture this, so they must be gone before the object is. The services may already
// be missing, which is why they are looked up with a null check.
EnemyAi::~EnemyAi() {
  if (listener_ == 0) return;
  if (Services* s = find_services(world())) s->events.forget(listener_);
}

void EnemyAi::on_enable() {
  // A listener id of 0 means not listening; the check keeps a second enable from registering
  // twice.
  if (listener_ != 0) return;
  CombatEvents::Listener ears;
  ears.shot = [this](const ShotEvent& e) {
    // The range is read when the event arrives, so tuning set after the component was added still
    // counts.
    if (e.by_player) hear(e.from, tuning.hearing_range);
  };
  ears.explosion = [this](const ExplosionEvent& e) { hear(e.centre, tuning.explosion_hearing_range); };
  listener_ = CombatEvents::of(world()).listen(std::move(ears));
}

void EnemyAi::on_disable() {
  if (listener_ == 0) return;
  if (Services* s = find_services(world())) s->events.forget(listener_);
  listener_ = 0;
}

glm::vec3 EnemyAi::eye() const { return object().world_position() + glm::vec3(0.0f, eye_height, 0.0f); }

// Only notes the noise; update acts on it. A later noise replaces one not yet handled. The
// distance here includes height.
void EnemyAi::hear(glm::vec3 point, float range) {
  if (range <= 0.0f || state_ == EnemyState::dead) return;
  if (glm::length(point - object().world_position()) > range) return;
  noise_at_ = point;
  heard_ = true;
}

void EnemyAi::update() {
  eng::Object& self = object();
  auto* motor = self.get_component<CharacterMotor>();
  auto* npc = self.get_component<NpcDamage>();
  if (state_ == EnemyState::dead) return;
  if (npc && npc->dead()) {
    // Runs once, since the dead state returns early from then on. The cover point and fire token
    // go back so that the living can use them.
    state_ = EnemyState::dead;
    if (motor) motor->velocity = glm::vec3(0.0f);
    leave_cover();
    FireTokens::of(world()).give_back(self);
    walking_ = false;
    aiming_ = false;
    return;
  }
  // Without this an enemy would keep last frame's speed in states that do not walk.
  if (motor) motor->velocity = glm::vec3(0.0f);
  walking_ = false;
  aiming_ = false;
  if (!player_) player_ = world().find_with_tag("Player");
  eng::Object* player = player_.get();
  auto* status = player ? player->get_component<PlayerStatus>() : nullptr;
  if (!player || !status || status->dead()) {
    state_ = EnemyState::idle;
    sees_player_ = false;
    return;
  }

  const double now = world().time().game_time;
  const float dt = world().time().delta_time;
  // The tiny tolerance keeps rounding in the summed clock from putting a check off by a frame.
  if (now + 1e-9 >= next_look_at_) {
    next_look_at_ = now + kLookInterval;
    look_for_player(*player);
    look_for_grenades();
  }
  // A hit tells the enemy where the shot came from, seen or not.
  if (npc && npc->last_hit_time() > handled_hit_at_) {
    // Remembering the hit's time makes each hit count once.
    handled_hit_at_ = npc->last_hit_time();
    last_known_ = player->world_position();
    last_seen_at_ = now;
    if (state_ == EnemyState::idle || state_ == EnemyState::investigate) {
      state_ = EnemyState::alert;
      // Being hit halves the reaction: 0.25 s with the default 0.5.
      alert_until_ = now + tuning.reaction_seconds * 0.5f;
    }
  }
  // A noise: an idle enemy goes to look; a hunting one hunts there.
  if (heard_) {
    // The noise is used up in whatever state the enemy is in; while alert, attacking, in cover or
    // evading it has no effect.
    heard_ = false;
    if (state_ == EnemyState::idle || state_ == EnemyState::investigate) {
      state_ = EnemyState::investigate;
      // Negative means still on the way to the noise, so a new noise during the look-around sets
      // it walking again.
      look_around_until_ = -1.0;
      path_.clear();
    } else if (state_ == EnemyState::chase) {
      last_known_ = noise_at_;
    }
  }
  if (evading_ && state_ != EnemyState::evade) {
    // Remembers what to go back to. An idle enemy comes back alert, with its reaction time counted
    // from now.
    before_evading_ = state_ == EnemyState::idle ? EnemyState::alert : state_;
    alert_until_ = now + tuning.reaction_seconds;
    state_ = EnemyState::evade;
    path_.clear();
  }

  const glm::vec3 position = self.world_position();
  const float distance = glm::length(player->world_position() - position);
  // With 100 hit points and the default share of 0.5, hurt begins below 50.
  const bool hurt = npc && npc->hit_points < npc->max_hit_points * tuning.cover_below;
  // Kept to notice, after the switch, that this update entered the attack state.
  const EnemyState before = state_;

  switch (state_) {
    case EnemyState::idle:
      if (sees_player_) {
        state_ = EnemyState::alert;
        alert_until_ = now + tuning.reaction_seconds;
        SoundCues::of(world()).play(cue::kBarkSpotted, eye());
      }
      break;
    case EnemyState::investigate:
      if (sees_player_) {
        state_ = EnemyState::alert;
        alert_until_ = now + tuning.reaction_seconds;
        SoundCues::of(world()).play(cue::kBarkSpotted, eye());
        break;
      }
      if (look_around_until_ < 0.0) {
        walk_to(noise_at_, tuning.walk_speed);
        // walk_to leaves walking_ false when it gets no direction, so an enemy with no way to the
        // noise looks about where it stands.
        if (!walking_ || flat_distance(position, noise_at_) <= kNoiseReached) {
          look_around_until_ = now + tuning.look_around_seconds;
        }
      } else {
        // At 90 degrees per second the default three seconds cover 270 degrees.
        const float yaw = yaw_degrees_of(forward_of(self)) + kLookAroundDegrees * dt;
        self.transform().rotation = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0));
        if (now >= look_around_until_) state_ = EnemyState::idle;
      }
      break;
    case EnemyState::alert:
      turn_towards(last_known_, dt);
      if (now >= alert_until_) state_ = sees_player_ ? EnemyState::attack : EnemyState::chase;
      break;
    case EnemyState::chase: {
      // Attack begins at 12 m by default, but an attacker walks closer only beyond 15.6 m (1.3
      // times), so small changes in distance do not make it start and stop.
      if (sees_player_ && distance <= tuning.preferred_range) {
        state_ = EnemyState::attack;
        break;
      }
      if (now - last_seen_at_ > tuning.forget_seconds) {
        state_ = EnemyState::idle;
        break;
      }
      if (flat_distance(last_known_, position) > 1.0f) walk_to(last_known_, tuning.walk_speed);
      break;
    }
    case EnemyState::attack:
      // used_cover_ is not cleared again, so this retreat happens once in the enemy's life; until
      // a point is found it keeps looking each frame.
      if (hurt && !used_cover_) {
        if (CoverPoint* c = nearest_free_cover(world(), position, tuning.cover_search_radius, &self)) {
          used_cover_ = true;
          take_cover_point(*c);
          break;
        }
      }
      if (tuning.cover_hold_seconds > 0.0f && now >= next_cover_try_at_) {
        next_cover_try_at_ = now + 2.0;
        if (CoverPoint* c = next_cover(player->world_position())) {
          take_cover_point(*c);
          break;
        }
      }
      // A short loss of sight, up to 1.5 s, does not break off the attack.
      if (!sees_player_ && now - last_seen_at_ > 1.5) {
        state_ = EnemyState::chase;
        break;
      }
      // Set before walk_to, which otherwise would turn the enemy along its path instead of leaving
      // it facing the player.
      aiming_ = true;
      if (distance > tuning.preferred_range * 1.3f) walk_to(player->world_position(), tuning.walk_speed);
      if (distance < tuning.min_range) walk(position - player->world_position());
      turn_towards(player->world_position(), dt);
      if (sees_player_) try_shoot(*player);
      break;
    case EnemyState::take_cover: {
      CoverPoint* c = cover_.get();
      // The handle is empty if the cover point no longer exists.
      if (!c) {
        state_ = EnemyState::attack;
        break;
      }
      const glm::vec3 spot = c->object().world_position();
      // A negative at_cover_since_ means it has not arrived. Once it has, being pushed off the
      // spot does not send it walking again.
      if (at_cover_since_ < 0.0 && flat_distance(spot, position) > kCoverReached) {
        walk_to(spot, tuning.walk_speed);
        if (!path_.goal_reachable()) {
          // No way there: fight from here and look for another point later.
          leave_cover();
          next_cover_try_at_ = now + 3.0;
          state_ = EnemyState::attack;
        }
        break;
      }
      if (at_cover_since_ < 0.0) at_cover_since_ = now;
      aiming_ = true;
      turn_towards(player->world_position(), dt);
      if (sees_player_) try_shoot(*player);
      // Pinned down behind cover with nothing to shoot at: go and find the player.
      if (now - last_seen_at_ > 3.0) {
        leave_cover();
        state_ = EnemyState::chase;
        break;
      }
      // Long enough at one point: on to another, unless hurt and holding on.
      if (tuning.cover_hold_seconds > 0.0f && !hurt && now - at_cover_since_ >= tuning.cover_hold_seconds &&
          burst_left_ <= 0) {
        if (CoverPoint* other = next_cover(player->world_position())) {
          take_cover_point(*other);
        } else {
          // No other point fits: the hold starts over, so the next search comes a full hold later.
          at_cover_since_ = now;
        }
      }
      break;
    }
    case EnemyState::evade:
      // evading_ is refreshed only with the sight checks, so it may run on for up to about 0.2 s
      // after the danger ends.
      if (!evading_) {
        state_ = before_evading_;
        path_.clear();
        break;
      }
      walk_to(evade_to_, tuning.run_speed);
      break;
    case EnemyState::dead: break;
  }
  // A fresh fight in the open: it fires from where it stands for a while before it moves to cover.
  if (state_ == EnemyState::attack && before != EnemyState::attack)
    next_cover_try_at_ = now + tuning.cover_hold_seconds;
}

void EnemyAi::look_for_player(eng::Object& player) {
  PhysicsWorld& physics = PhysicsWorld::of(world());
  // Once in a fight it keeps track all round; from idle it sees only ahead.
  SightCone cone = tuning.sight;
  if (state_ != EnemyState::idle && state_ != EnemyState::investigate) cone.cone_degrees = 360.0f;
  const bool saw = sees_player_;
  sees_player_ =
      can_see(physics, eye(), forward_of(object()), cone, player.world_position() + kChest, player, &object());
  if (sees_player_) {
    const double now = world().time().game_time;
    // A fresh sighting: the first shots at it are hurried.
    if (!saw && now - last_seen_at_ > kRespotGap) shots_since_spotted_ = 0;
    last_known_ = player.world_position();
    // Must come after the test above, which compares with the old time: a player lost for 1 s is
    // not a new sighting, one lost for 3 s is.
    last_seen_at_ = now;
  }
}

void EnemyAi::look_for_grenades() {
  // Cleared first, so finding no grenade in reach is what ends an evasion.
  evading_ = false;
  const glm::vec3 position = object().world_position();
  for (Grenade* grenade : world().active_components<Grenade>()) {
    if (grenade->exploded()) continue;
    const glm::vec3 at = grenade->object().world_position();
    const float reach = grenade->stats.radius + tuning.grenade_margin;
    const float d = flat_distance(at, position);
    if (d >= reach) continue;
    glm::vec3 away = position - at;
    away.y = 0.0f;
    // Standing right on the grenade gives no direction to flee in, and normalizing a zero vector
    // would give NaN, so it backs off instead.
    away = glm::length(away) > 1e-3f ? glm::normalize(away) : -forward_of(object());
    // Half a metre past the reach, so arriving counts as clear: a radius of 5 with the 1.5 margin
    // gives a reach of 6.5 and a goal 7 m from the grenade.
    const glm::vec3 clear = at + away * (reach + 0.5f);
    evade_to_ = Navigation::of(world()).mesh().nearest_point(clear, {3.0f, 3.0f, 3.0f}).value_or(clear);
    evading_ = true;
    // The first live grenade in reach decides; others are not weighed against it.
    return;
  }
}

// Turns by at most the turn rate times dt, the short way round. Heading -170 and wanting 170 gives
// an error of -20; at 240 degrees per second a 0.05 s frame turns 12 of them. The rotation is
// rebuilt from yaw alone, so the body stays upright.
void EnemyAi::turn_towards(glm::vec3 point, float dt) {
  const glm::vec3 to = point - object().world_position();
  const float want = yaw_degrees_of(to);
  const float have = yaw_degrees_of(forward_of(object()));
  const float error = wrap_degrees(want - have);
  const float step = std::clamp(error, -tuning.turn_degrees_per_second * dt, tuning.turn_degrees_per_second * dt);
  object().transform().rotation = glm::angleAxis(glm::radians(have + step), glm::vec3(0, 1, 0));
}

void EnemyAi::walk_to(glm::vec3 goal, float speed) {
  const glm::vec3 position = object().world_position();
  const glm::vec3 direction = path_.steer(world(), position, goal, world().time().game_time);
  // No direction leaves the velocity at the zero set in update and walking_ false, which the
  // investigate state relies on.
  if (glm::length(direction) < 1e-4f) return;
  if (auto* motor = object().get_component<CharacterMotor>()) motor->velocity = direction * speed;
  walking_ = true;
  // Looks where it goes, unless it is fighting and faces the player.
  if (!aiming_) turn_towards(position + direction, world().time().delta_time);
}

// Steps straight in a direction without a path, used to back away from the player. It does not set
// walking_, so route() stays empty meanwhile.
void EnemyAi::walk(glm::vec3 direction) {
  direction.y = 0.0f;
  if (glm::length(direction) < 1e-4f) return;
  if (auto* motor = object().get_component<CharacterMotor>()) {
    motor->velocity = glm::normalize(direction) * tuning.walk_speed;
  }
}

bool EnemyAi::facing(glm::vec3 point, float tolerance_degrees) const {
  const glm::vec3 to = point - object().world_position();
  return std::abs(wrap_degrees(yaw_degrees_of(to) - yaw_degrees_of(forward_of(object())))) <= tolerance_degrees;
}

void EnemyAi::take_cover_point(CoverPoint& point) {
  // The old point is released before the new one is claimed, so the enemy holds one at a time;
  // done the other way round, leave_cover would free the new point.
  leave_cover();
  cover_ = &point;
  point.holder = &object();
  at_cover_since_ = -1.0;
  path_.clear();
  state_ = EnemyState::take_cover;
}

void EnemyAi::leave_cover() {
  // Clears the holder only if it is still this enemy, since another may have taken the point over.
  // Calling this without a cover point does no harm.
  if (CoverPoint* c = cover_.get(); c && c->holder.get() == &object()) c->holder.reset();
  cover_.reset();
  at_cover_since_ = -1.0;
}

CoverPoint* EnemyAi::next_cover(glm::vec3 player_position) {
  // A free point near enough to reach, at about the fighting range from the player.
  const glm::vec3 position = object().world_position();
  CoverPoint* best = nullptr;
  float best_score = 1e30f;
  for (CoverPoint* c : world().active_components<CoverPoint>()) {
    if (c == cover_.get()) continue;
    eng::Object* holder = c->holder.get();
    if (holder && holder != &object()) continue;
    const glm::vec3 at = c->object().world_position();
    const float from_me = flat_distance(at, position);
    if (from_me > tuning.cover_search_radius || from_me < 1.0f) continue;
    const float from_player = flat_distance(at, player_position);
    if (from_player < tuning.min_range + 1.0f || from_player > tuning.preferred_range * 1.3f) continue;
    // Lower is better: the gap to the preferred range, plus a smaller cost for the walk. With a
    // range of 12, a point 14 m from the player and 2 m away scores 2.6 and beats one at 12 m that
    // is 10 m away, which scores 3.
    const float score = std::abs(from_player - tuning.preferred_range) + 0.3f * from_me;
    if (score < best_score) {
      best_score = score;
      best = c;
    }
  }
  return best;
}

// Blends from the wide first shot to the normal spread. With a factor of 3, four wide shots and 4
// degrees, the first shot spreads 12 degrees, the third 8, and the fifth and later ones 4.
float EnemyAi::shot_spread() const {
  if (tuning.first_wide_shots <= 0) return tuning.spread_degrees;
  const float settled =
      std::min(static_cast<float>(shots_since_spotted_) / static_cast<float>(tuning.first_wide_shots), 1.0f);
  return tuning.spread_degrees * (tuning.first_shot_spread_factor + (1.0f - tuning.first_shot_spread_factor) * settled);
}

void EnemyAi::try_shoot(eng::Object& player) {
  const double now = world().time().game_time;
  const glm::vec3 target = player.world_position() + kChest;
  if (now + 1e-9 < next_shot_at_ || !facing(target, 10.0f)) return;
  // A hit throws the aim off for a moment.
  if (auto* flinch = object().get_component<Flinch>(); flinch && flinch->flinching()) return;
  if (burst_left_ <= 0) {
    const int burst = std::max(tuning.burst, 1);
    // The time from first to last shot plus half a second's slack: three shots 0.3 s apart ask for
    // the token for 1.1 s.
    const double lasts = tuning.shot_interval * (burst - 1) + 0.5;
    if (!FireTokens::of(world()).take(object(), std::max(tuning.shooters_at_once, 1), now, now + lasts)) {
      next_shot_at_ = now + kLookInterval;  // another's turn: try again shortly
      return;
    }
    burst_left_ = burst;
  }
  // Counted down before the shot, so the last one of the burst sets the long pause and gives the
  // token back.
  --burst_left_;
  if (burst_left_ > 0) {
    next_shot_at_ = now + tuning.shot_interval;
  } else {
    next_shot_at_ = now + tuning.burst_pause;
    FireTokens::of(world()).give_back(object());
  }
  ++shots_fired_;
  const glm::vec3 from = eye();
  const glm::vec3 dir = scatter(glm::normalize(target - from), shot_spread(), world().random());
  // Raised after shot_spread was read, so the first shot uses the full widening.
  ++shots_since_spotted_;
  auto hit = PhysicsWorld::of(world()).raycast(from, from + dir * tuning.shot_range, layer::kShot, &object());
  CombatEvents& events = CombatEvents::of(world());
  // A miss reports the far end of its range as the end point. The false marks the shot as not the
  // player's, so enemies do not go looking for each other's fire.
  events.shot({from, hit ? hit->point : from + dir * tuning.shot_range, false});
  // Enemy fire hurts only the player; a comrade in the way just takes the round.
  if (hit && is_within(hit->object, &player)) {
    events.player_hit({from, tuning.shot_damage});
    if (auto* status = player.get_component<PlayerStatus>()) status->damage(tuning.shot_damage);
  } else if (hit) {
    events.impact({hit->point, hit->normal, dir, hit->object});
  }
}

}  // namespace kit
