#pragma once
// The knife, the eleven guns of the shop (in shop order) and the grenade. A weapon model's origin
// is where the right hand holds it, its barrel or blade along -z and its top along +y; sockets
// "muzzle" (where shots and flashes start) and "support" (where the left hand goes).

#include <string>
#include <vector>

#include "art/characters.h"

namespace art {

// The guns' names in shop order, as assets/guns.json names them.
const std::vector<std::string>& gun_names();
// Knife, the guns in shop order, grenade: files "weapons/<picture name>.glb".
std::vector<NamedModel> weapon_models();

}  // namespace art
