#pragma once
// The controls panel (over the settings panel): look speeds, inverted look, field of view, aim
// assist, auto-fire, volumes, quality, frame-rate cap, window, control size, vibration, stick and
// the keys, each a setting widget; it opens the on-screen layout editor and closes itself.

#include <string_view>

#include "engine/core/component.h"

namespace game {

class ControlsMenuListener : public eng::Script<ControlsMenuListener> {
 public:
  static constexpr std::string_view kClassName = "ControlsMenuListener";
  static void bind_operations(eng::OperationTable& ops);

  // Opens the on-screen layout editor on top.
  void EditLayout();
  // Every setting of this panel back to its default (the layout editor has its own reset).
  void ResetControls();
  void Close();
};

}  // namespace game
