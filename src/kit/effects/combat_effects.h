#pragma once
// Turns the fight's events into what the player sees: a muzzle flash with a short light and a
// tracer for every shot, sparks on metal, dust of the surface's colour on stone and wood, a
// puff on characters, bullet holes that fade, the grenade's fire, smoke, light and camera shake,
// and a red flash when the player is hit (the HUD's damage indicator shows where from). Lives on the player beside the
// EffectField it fills; the screen flash's colour is handed to the field each frame.

#include "engine/core/component.h"
#include "kit/effects/combat_events.h"

namespace eng {
class EffectField;
}

namespace kit {

class CombatEffects : public eng::Component {
 public:
  std::string_view class_name() const override { return "CombatEffects"; }
  void awake() override;
  void late_update() override;
  void on_destroy() override;

 private:
  eng::EffectField* field();
  void on_shot(const ShotEvent& e);
  void on_impact(const ImpactEvent& e);
  void on_explosion(const ExplosionEvent& e);
  void on_player_hit(const PlayerHitEvent& e);
  int listener_ = 0;
};

}  // namespace kit
