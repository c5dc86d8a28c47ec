#pragma once
// A weapon model as the first-person view holds it: the gun apart from the one part a reload
// moves, so that the left hand can carry that part on its own. The part is a mesh of the gun's
// model named after a socket of the same name: "magazine" (taken out and put back) or "round" (a
// cartridge loaded by hand, hidden inside the gun when seated); the socket is its seat, its +y the
// way it goes in.

#include <memory>
#include <string_view>

#include "engine/assets/model.h"

namespace kit {

enum class ReloadPartKind { none, magazine, round };

struct HeldWeaponArt {
  std::shared_ptr<const eng::Model> body;  // the weapon without its reload part
  std::shared_ptr<const eng::Model> part;  // the part alone, in its seat's frame; none without one
  ReloadPartKind kind = ReloadPartKind::none;
};

// Splits the reload part off a weapon's model; a model without one is the body as it is.
HeldWeaponArt split_reload_part(const std::shared_ptr<const eng::Model>& model);

// The kind of reload part a weapon model's sockets name.
ReloadPartKind reload_part_kind(const eng::Model& model);
std::string_view reload_part_name(ReloadPartKind kind);

}  // namespace kit
