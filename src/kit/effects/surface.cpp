/*
 * Classifies an object by looking first for a character among it and its parents, then by its
 * mesh's material name. Whatever cannot be classified is stone, so callers get a usable surface
 * and sound word even for null.
 */
#include "kit/effects/surface.h"

#include <array>
#include <utility>

#include "engine/core/object.h"
#include "engine/render/mesh.h"
#include "kit/characters/npc_damage.h"

namespace kit {

namespace {

// How each level material answers a bullet or a foot.
constexpr std::array<std::pair<std::string_view, Surface>, 10> kSurfaces = {{
    {"concrete", Surface::stone},
    {"brick", Surface::stone},
    {"plaster", Surface::stone},
    {"asphalt", Surface::stone},
    {"metal", Surface::metal},
    {"wood", Surface::wood},
    {"crate", Surface::wood},
    {"sand", Surface::soft},
    {"grass", Surface::soft},
    {"camo", Surface::soft},
}};

}  // namespace

Surface surface_of(const eng::Object* object, glm::vec3& colour) {
  // Set before any return, so colour is defined for characters, null and objects without a mesh
  // too.
  colour = glm::vec3(0.6f, 0.58f, 0.55f);
  // The parents are searched because the part that was hit may hang below the object holding
  // NpcDamage. This comes before the material check, so a limb's own material cannot decide.
  for (const eng::Object* o = object; o; o = o->parent()) {
    if (o->get_component<NpcDamage>()) return Surface::character;
  }
  if (!object) return Surface::stone;
  const auto* mesh = object->get_component<eng::MeshDescription>();
  if (!mesh) return Surface::stone;
  colour = glm::vec3(mesh->colour);
  for (const auto& [name, surface] : kSurfaces) {
    // The match is exact: "metal" is found, but "metal_rusty" would fall through to stone.
    if (mesh->material == name) return surface;
  }
  return Surface::stone;
}

Surface surface_of(const eng::Object* object) {
  glm::vec3 colour;
  return surface_of(object, colour);
}

std::string_view surface_sound_name(Surface surface) {
  switch (surface) {
    case Surface::stone: return "concrete";
    case Surface::metal: return "metal";
    case Surface::wood: return "wood";
    case Surface::soft: return "dirt";
    case Surface::character: return "flesh";
  }
  return "concrete";
}

}  // namespace kit
