#pragma once
// The props a level is dressed with, at their natural sizes: the models of assets/models/props
// (tools/modelgen draws each standing on the origin, centred in x and z, at exactly this size) and
// the box collider each prop gets, which is that same box. The level generator places props by
// these sizes and the level loader refuses any other name. Plain data, so that tools/levelgen
// reads the same table without the rest of the game.

#include <array>
#include <string_view>

namespace content {

struct PropKind {
  std::string_view name;
  float width, height, depth;  // full extents in metres along x, y and z
};

inline constexpr std::array<PropKind, 11> kPropKinds = {{
    {"crate", 1.0f, 1.0f, 1.0f},
    {"crate_small", 0.6f, 0.6f, 0.6f},
    {"barrel_red", 0.6f, 0.92f, 0.6f},
    {"barrel_blue", 0.6f, 0.92f, 0.6f},
    {"pallet", 1.2f, 0.14f, 1.2f},
    {"sandbags", 1.58f, 1.06f, 0.6f},
    {"container_green", 6.06f, 2.59f, 2.44f},
    {"container_orange", 6.06f, 2.59f, 2.44f},
    {"door_steel", 1.2f, 2.2f, 0.2f},
    {"door_wood", 1.1f, 2.2f, 0.2f},
    {"door_shutter", 3.0f, 2.8f, 0.24f},
}};

// The prop of that name, or null.
constexpr const PropKind* find_prop(std::string_view name) {
  for (const PropKind& kind : kPropKinds) {
    if (kind.name == name) return &kind;
  }
  return nullptr;
}

}  // namespace content
