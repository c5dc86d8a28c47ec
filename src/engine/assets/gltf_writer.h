#pragma once
// Writes a Model as a glTF 2.0 binary file (.glb) that load_model reads back: one node per mesh
// (meshes are already in model space), the skeleton as a joint node tree with one skin, clips as
// animations, sockets as mesh-less "socket_<name>" nodes, textures as embedded PNGs. The same model
// always gives the same bytes, so generated assets can be compared byte for byte.

#include <cstdint>
#include <vector>

#include "engine/assets/model.h"

namespace eng {

std::vector<std::uint8_t> encode_glb(const Model& model);

}  // namespace eng
