/*
 * Describes a trigger box to the physics code, halving its full size into half extents and
 * admitting only characters, dynamic bodies and ragdolls.
 */
#include "kit/triggers/trigger_volume.h"

namespace kit {

BodyDef TriggerVolume::body_def() const {
  BodyDef def;
  def.shape.kind = ShapeKind::box;
  def.shape.half_extents = size * 0.5f;
  def.offset = center;
  def.kind = BodyKind::trigger;
  def.layer = layer::kTrigger;
  def.mask = layer::kCharacter | layer::kDynamic | layer::kRagdoll;
  return def;
}

}  // namespace kit
