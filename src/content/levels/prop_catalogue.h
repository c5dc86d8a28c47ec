#pragma once
// The props a level is dressed with, at their natural sizes: the models of assets/models/props
// (tools/modelgen draws each standing on the origin, centred in x and z) and the box collider each
// prop gets, which is the model's box at the prop's scale (a round prop's collider is the upright
// cylinder standing in that box). A smaller copy of a thing shares its
// model at a uniform scale, so it keeps its proportions and draws in the same instanced calls.
// The level generator places props by these sizes and the level loader refuses any other name.
// Plain data, so that tools/levelgen reads the same table without the rest of the game.

#include <array>
#include <string_view>

namespace content {

struct PropKind {
  std::string_view name;
  float width, height, depth;     // full extents in metres along x, y and z
  std::string_view model = name;  // the file models/props/<model>.glb
  float scale = 1.0f;             // the model drawn at this uniform scale is the prop's size
  bool flat = false;              // set into a wall (a door): casts no shadow of its own
  bool round = false;             // an upright cylinder (a barrel), as wide as it is deep
};

inline constexpr std::array<PropKind, 10> kPropKinds = {{
    {"crate", 1.0f, 1.0f, 1.0f},
    {"crate_small", 0.6f, 0.6f, 0.6f, "crate", 0.6f},
    {"barrel_red", 0.6f, 0.92f, 0.6f, "barrel_red", 1.0f, false, true},
    {"barrel_blue", 0.6f, 0.92f, 0.6f, "barrel_blue", 1.0f, false, true},
    {"sandbags", 1.58f, 1.06f, 0.6f},
    {"container_green", 6.06f, 2.59f, 2.44f},
    {"container_orange", 6.06f, 2.59f, 2.44f},
    {"door_steel", 1.2f, 2.2f, 0.2f, "door_steel", 1.0f, true},
    {"door_wood", 1.1f, 2.2f, 0.2f, "door_wood", 1.0f, true},
    {"door_shutter", 3.0f, 2.8f, 0.24f, "door_shutter", 1.0f, true},
}};

// A round prop's collider is a cylinder, whose footprint is a circle.
constexpr bool round_props_are_circular() {
  for (const PropKind& kind : kPropKinds) {
    if (kind.round && kind.width != kind.depth) return false;
  }
  return true;
}
static_assert(round_props_are_circular(), "a round prop must be as wide as it is deep");

// The prop of that name, or null.
constexpr const PropKind* find_prop(std::string_view name) {
  for (const PropKind& kind : kPropKinds) {
    if (kind.name == name) return &kind;
  }
  return nullptr;
}

}  // namespace content
