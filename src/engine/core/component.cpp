/*
 * Passes a script's requests on to the world, which runs its routines and timed calls, and works
 * out when the script counts as active. The forwarding calls go through object_, which
 * Object::attach sets after construction, so a constructor cannot use them.
 */
#include "engine/core/component.h"

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace eng {

World& Component::world() const { return object_->world(); }

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is stored even when no notice is due: before awake, after destruction or under an
  // inactive parent.
  if (!awoken_ || destroyed_ || !object_->active_in_hierarchy()) return;
  if (enabled) {
    world().notify_enabled(*this);
  } else {
    world().notify_disabled(*this);
  }
}

bool Component::is_active_and_enabled() const {
  return enabled_ && !destroyed_ && awoken_ && !object_->is_destroyed() && object_->active_in_hierarchy();
}

RoutineId Component::start_routine(Routine routine) { return world().start_routine(*this, std::move(routine)); }

void Component::stop_routine(RoutineId id) { world().stop_routine(id); }

void Component::stop_all_routines() { world().stop_routines_of(*this); }

void Component::invoke(std::function<void()> fn, float delay_seconds) {
  world().invoke(*this, std::move(fn), delay_seconds);
}

void Component::cancel_invokes() { world().cancel_invokes_of(*this); }

Time& Component::time() const { return world().time(); }
Log& Component::log() const { return world().log(); }
Store& Component::store() const { return world().store(); }

}  // namespace eng
