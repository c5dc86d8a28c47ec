#pragma once
// What content keeps in a world: the game's data, the sound clips made from it and the front
// end's configuration, for the scene and menu builders.

#include <memory>

#include "engine/core/layer_services.h"

namespace eng {
class ClipLibrary;
class World;
}  // namespace eng

namespace content {

struct ContentData;
struct FrontEndConfig;

struct Services final : eng::LayerServices {
  Services();
  ~Services() override;
  std::shared_ptr<const ContentData> data;
  std::unique_ptr<eng::ClipLibrary> clips;
  std::unique_ptr<FrontEndConfig> front_end;
};

// The world's content services, made empty on first use.
Services& services(eng::World& world);
// The world's content services; null before content was installed.
Services* find_services(const eng::World& world);

}  // namespace content
