#pragma once
// On the root of a created level template: raises onHostageKilled once for each hostage of the
// level that dies, in the frame after its death at the latest. The HUD connects it to its
// hostage-killed dialog, which fails the level.

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/binding.h"

namespace kit {
class NpcDamage;
}

namespace game {

class LevelContent : public eng::Script<LevelContent> {
 public:
  static constexpr std::string_view kClassName = "LevelContent";

  // Called with no argument for each hostage killed.
  eng::Bindings onHostageKilled;

  void start() override;
  void update() override;

  int hostages_killed() const { return killed_; }

 private:
  struct Watched {
    eng::Handle<kit::NpcDamage> npc;
    bool reported = false;
  };
  std::vector<Watched> hostages_;
  int killed_ = 0;
};

}  // namespace game
