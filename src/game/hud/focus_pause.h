#pragma once
// Pauses the fight when the player looks away: the window loses the focus or the phone sends the
// app to the background. The fight freezes at once (time scale 0; the world holds the sound), and
// when the player comes back the pause menu is waiting, so nothing happens unseen. A fight that is
// already paused, in a shop or ending is left as it is.

#include <string_view>

#include "engine/core/component.h"

namespace game {

class FocusPause : public eng::Script<FocusPause> {
 public:
  static constexpr std::string_view kClassName = "FocusPause";

  void application_pause(bool paused) override;

 private:
  bool froze_fight_ = false;
};

}  // namespace game
