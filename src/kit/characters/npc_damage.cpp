/*
 * Takes damage off a character's hit points and, when they run out, turns it from living to dead.
 * apply_damage filters the amount and records the hit, then either hands over to die or lets the
 * wounded character cry out; die shuts off the living parts before it picks the ragdoll or the
 * lying pose.
 */
#include "kit/characters/npc_damage.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "kit/characters/combat_hooks.h"
#include "kit/characters/hostage.h"
#include "kit/characters/ragdoll.h"
#include "kit/effects/sound_cues.h"
#include "kit/physics/character_motor.h"
#include "kit/physics/collider.h"

namespace kit {

void NpcDamage::bind_operations(eng::OperationTable& ops) { ops.add("ApplyDamage", &NpcDamage::ApplyDamage); }

void NpcDamage::apply_damage(float amount, const Hit& hit) {
  if (hit_points <= 0.0f) return;
  // The negated test also turns away NaN, which would make hit_points NaN and the character
  // unkillable.
  if (!(amount > 0.0f) || !std::isfinite(amount)) return;
  hit_points -= amount;
  const double now = world().time().game_time;
  // Recorded before the death check, so the killing hit counts as the last one too.
  last_hit_time_ = now;
  last_hit_direction_ = hit.direction;
  if (hit_points <= 0.0f) {
    die(hit);
    return;
  }
  // A wounded character cries out, though not at every round of a burst.
  if (now + 1e-9 >= next_cry_at_) {
    // A cry at 10.0 keeps the next back until 12.5.
    next_cry_at_ = now + kCrySeconds;
    const bool hostage = object().get_component<Hostage>() != nullptr;
    SoundCues::of(world()).play(hostage ? cue::kHostageCry : cue::kBarkHit, object().world_position());
  }
}

void NpcDamage::die(const Hit& hit) {
  ++deaths_;
  eng::Object& self = object();
  const SoundCues& cues = SoundCues::of(world());
  cues.play(cue::kBodyFall, self.world_position());
  if (self.get_component<Hostage>()) cues.play(cue::kHostageCry, self.world_position());
  // The living parts stop: no more walking, and the capsule no longer blocks or takes shots.
  if (auto* motor = self.get_component<CharacterMotor>()) motor->set_enabled(false);
  if (auto* capsule = self.get_component<CapsuleCollider>()) capsule->set_enabled(false);
  Ragdoll* ragdoll = self.get_component<Ragdoll>();
  if (ragdoll && ragdoll->body_count() > 1 && !ragdoll->active()) {
    ragdoll->activate(hit);
    if (auto& hook = CombatHooks::of(world()).npc_died_as_ragdoll) hook(self);
    return;
  }
  die_without_ragdoll();
}

void NpcDamage::die_without_ragdoll() {
  // Lies down where it stood.
  eng::Transform& t = object().transform();
  // Multiplied on the right, so it tips about the character's own x axis, whichever way it faced.
  t.rotation = t.rotation * glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
}

}  // namespace kit
