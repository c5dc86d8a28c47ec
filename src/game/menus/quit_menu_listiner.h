#pragma once
// The quit confirmation panel: Yes ends the app, No closes the panel. Neither plays a sound.

#include <string_view>

#include "engine/core/component.h"

namespace game {

class QuitMenuListiner : public eng::Script<QuitMenuListiner> {
 public:
  static constexpr std::string_view kClassName = "QuitMenuListiner";
  static void bind_operations(eng::OperationTable& ops);

  void Yes();
  // Destroys the panel this script sits on.
  void No();
};

}  // namespace game
