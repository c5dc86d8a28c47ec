/*
 * Enables the linked box collider on a trigger entry; without a link, nothing happens.
 */
#include "game/story/edge_climb_trigger_activate.h"

#include "kit/physics/collider.h"

namespace game {

void EdgeClimbTriggerActivate::trigger_entered(eng::Object&) {
  if (kit::BoxCollider* collider = triggerToActivate.get()) collider->set_enabled(true);
}

}  // namespace game
