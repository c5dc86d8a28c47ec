#pragma once
// Reads models from glTF 2.0 binary files (.glb): triangle meshes with positions, normals,
// optional texture coordinates and skin weights; metallic-roughness materials with a base colour
// and an embedded PNG base colour texture; one skin; animation clips on that skin's joints;
// sockets from mesh-less nodes named "socket_<name>". A file that breaks these rules is refused
// with an AssetError naming the file and what is wrong.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "engine/assets/model.h"

namespace eng {

// Reads the file; display_name is how messages name it (for example "assets/models/knife.glb").
Model load_model(const std::filesystem::path& file, const std::string& display_name);
// Reads a model from the bytes of a .glb file.
Model decode_model(std::span<const std::uint8_t> bytes, const std::string& display_name);

}  // namespace eng
