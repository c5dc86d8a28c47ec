#pragma once
// Level content: when anything enters the trigger volume of its object, switches a box collider
// on (an edge blocker that starts disabled) and leaves it on.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace kit {
class BoxCollider;
}

namespace game {

class EdgeClimbTriggerActivate : public eng::Script<EdgeClimbTriggerActivate> {
 public:
  static constexpr std::string_view kClassName = "EdgeClimbTriggerActivate";

  eng::Handle<kit::BoxCollider> triggerToActivate;

  void trigger_entered(eng::Object& other) override;
};

}  // namespace game
