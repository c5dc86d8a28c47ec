// The one translation unit that compiles tinygltf's implementation. stb_image itself comes from
// the system's libstb, so its implementation is not compiled here.
#include <fstream>  // its writer needs it even without file access

#define TINYGLTF_IMPLEMENTATION
#include "engine/assets/tinygltf.h"
