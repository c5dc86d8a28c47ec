#pragma once
// The auto-fire switch's one home: the player's "AutoOn" setting, kept with the settings (so a
// progress reset keeps it) when the world has them, else under the "AutoOn" key of the store.

namespace eng {
class World;
}

namespace game {

// Whether auto-fire is on; a first start (nothing stored yet) stores and returns on.
bool auto_fire_on(eng::World& world);
void set_auto_fire(eng::World& world, bool on);

}  // namespace game
