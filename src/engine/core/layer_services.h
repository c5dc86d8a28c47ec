#pragma once
// The services the layers above the engine keep in a world. Each layer writes its services out
// as one struct in its own header (the platform's list is platform/platform.h) derived from
// LayerServices, and reads them back only through that header. The world owns one such struct
// per layer and destroys them after its last object, so every component can use them up to its
// own destruction. Nothing is looked up by type.

#include <cstddef>

namespace eng {

enum class ServiceLayer { kit, platform, game, content };
inline constexpr std::size_t kServiceLayerCount = 4;

class LayerServices {
 public:
  virtual ~LayerServices() = default;
};

}  // namespace eng
