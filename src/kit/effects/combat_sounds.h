#pragma once
// Turns the fight's events into sound cues: an enemy's shot where its muzzle is, a bullet's
// impact in the voice of the surface it met, the grenade's blast, and the heartbeat while the
// player's health is low. Lives on the player beside CombatEffects. The player's own shots, the
// handling noises and the characters' voices are cued where they happen.

#include <string>

#include "engine/core/component.h"
#include "kit/effects/combat_events.h"

namespace kit {

class CombatSounds : public eng::Component {
 public:
  std::string_view class_name() const override { return "CombatSounds"; }
  void awake() override;
  void update() override;
  void on_destroy() override;

  // Below this share of the maximum hit points the heart is heard.
  float heartbeat_below = 0.3f;
  float heartbeat_seconds = 0.85f;
  // A shotgun's pellets land together; more impacts than this in one frame are not heard apart.
  int impacts_per_frame = 3;

 private:
  void on_shot(const ShotEvent& e);
  void on_impact(const ImpactEvent& e);
  void on_explosion(const ExplosionEvent& e);

  int listener_ = 0;
  std::uint64_t impact_frame_ = 0;
  int impacts_this_frame_ = 0;
  double next_beat_at_ = 0.0;
  std::string name_;  // reused for the cue names put together from a surface
};

}  // namespace kit
