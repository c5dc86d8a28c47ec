#pragma once
// tinygltf as the engine uses it: JSON from the system's nlohmann-json, pictures decoded by the
// system's stb_image, no external files and no writing. Only the asset loaders include this.

#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#include <tiny_gltf.h>
