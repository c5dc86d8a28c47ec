#pragma once
// The knife, the eleven guns of the shop (in shop order) and the grenade. A weapon model's origin
// is where the right hand holds it, its barrel or blade along -z and its top along +y; sockets
// "muzzle" (where shots and flashes start), "grip" and "support" (where the right and left palms
// go; no support on a weapon held in one hand), "hip" and "sight" (where the eye is with the
// weapon at the hip and aimed down its sights) and on a gun with a telescopic sight "scope".

#include <string>
#include <vector>

#include "art/characters.h"

namespace art {

// The guns' names in shop order, as assets/guns.json names them.
const std::vector<std::string>& gun_names();
// Knife, the guns in shop order, grenade: files "weapons/<picture name>.glb".
std::vector<NamedModel> weapon_models();
// The guns as a soldier far away holds them and as the shadow map draws them, in fewer vertices:
// "weapons/<picture name>_low.glb".
std::vector<NamedModel> low_detail_gun_models();
// What the first-person view shows through a sight: "weapons/scope_view.glb", the view through a
// telescopic sight.
std::vector<NamedModel> sight_models();

}  // namespace art
