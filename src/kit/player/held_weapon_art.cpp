/*
 * Divides a weapon model into a body and the part that moves in a reload. The sockets decide which
 * kind of part to look for, and meshes sharing that socket's name are moved into its frame.
 * Without a usable seat and mesh, the result is the input model itself, with no part and kind
 * none.
 */
#include "kit/player/held_weapon_art.h"

#include <algorithm>
#include <limits>

namespace kit {

std::string_view reload_part_name(ReloadPartKind kind) {
  switch (kind) {
    case ReloadPartKind::magazine: return "magazine";
    case ReloadPartKind::round: return "round";
    case ReloadPartKind::none: break;
  }
  return {};
}

ReloadPartKind reload_part_kind(const eng::Model& model) {
  // Magazine is tried first, so it wins when a model has both sockets.
  for (const ReloadPartKind kind : {ReloadPartKind::magazine, ReloadPartKind::round}) {
    if (model.find_socket(reload_part_name(kind))) return kind;
  }
  return ReloadPartKind::none;
}

HeldWeaponArt split_reload_part(const std::shared_ptr<const eng::Model>& model) {
  HeldWeaponArt out;
  out.body = model;
  if (!model) return out;
  const ReloadPartKind kind = reload_part_kind(*model);
  const std::string_view name = reload_part_name(kind);
  const eng::ModelSocket* seat = kind == ReloadPartKind::none ? nullptr : model->find_socket(name);
  const auto is_part = [&](const eng::ModelMesh& m) { return m.name == name && !m.skinned; };
  // A socket alone is not enough: it needs an unskinned mesh of the same name.
  if (!seat || std::none_of(model->meshes.begin(), model->meshes.end(), is_part)) return out;

  // The source is const and shared, so the meshes are sorted into copies.
  auto body = std::make_shared<eng::Model>(*model);
  auto part = std::make_shared<eng::Model>();
  part->name = model->name + " " + std::string(name);
  part->materials = model->materials;
  part->textures = model->textures;
  body->meshes.clear();
  // The part's vertices into its seat's frame, so that placing the part at the seat shows it
  // where it was.
  const glm::mat4 to_seat = glm::inverse(seat->placement);
  // Normals are directions, so they take the matrix without its translation.
  const glm::mat3 turn(to_seat);
  // Starting from the opposite extremes lets the first vertex set both corners.
  glm::vec3 low(std::numeric_limits<float>::max());
  glm::vec3 high(std::numeric_limits<float>::lowest());
  for (const eng::ModelMesh& mesh : model->meshes) {
    if (!is_part(mesh)) {
      body->meshes.push_back(mesh);
      continue;
    }
    eng::ModelMesh moved = mesh;
    for (eng::ModelVertex& v : moved.vertices) {
      v.position = glm::vec3(to_seat * glm::vec4(v.position, 1.0f));
      v.normal = glm::normalize(turn * v.normal);
      low = glm::min(low, v.position);
      high = glm::max(high, v.position);
    }
    part->meshes.push_back(std::move(moved));
  }
  part->bounds_min = low;
  part->bounds_max = high;
  out.body = std::move(body);
  out.part = std::move(part);
  out.kind = kind;
  return out;
}

}  // namespace kit
