#pragma once
// The desktop backends of every platform service: the stand-ins of this build, set up from the
// game's data. This is the one place that chooses them; an Android build chooses its own here.

#include <memory>

#include "content/data/game_config.h"
#include "platform/platform.h"

namespace eng {
class World;
}

namespace app {

std::unique_ptr<platform::Services> make_desktop_platform(eng::World& world, const content::ContentData& data);

}  // namespace app
