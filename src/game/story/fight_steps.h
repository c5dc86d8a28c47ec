#pragma once
// Steps both mode controllers (story and survival) share when a fight starts or ends or the HUD
// changes.

namespace eng {
class Image;
class Object;
class World;
}  // namespace eng

namespace game {

// The fight's first step: the gun chosen in the inventory is the first in hand, and owned.
void arm_chosen_gun(eng::World& world);
// The fail sequence's first step: all sound off, the gun in hand, the hostages ("Girl",
// "Girl(Clone)") and the player gone from the fight at once.
void tear_down_failed_fight(eng::World& world, eng::Object* player);
// Destroys the hostage objects named "Girl" and "Girl(Clone)", each where present.
void destroy_hostages(eng::World& world);
// Shows or hides the HUD root (nothing when it is already so, or gone).
void set_hud_shown(eng::Object* hud, bool shown);
// The HUD's picture of the gun in hand: entry currentWeapon of the gun images.
void show_gun_in_hand(eng::Image* image);

}  // namespace game
