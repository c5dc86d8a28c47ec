#pragma once
// The HUD's count of the enemies still standing ("ENEMIES 7"), on the text of its own object:
// every living enemy of the level or the wave, whether seen or not.

#include <string_view>

#include "engine/core/component.h"

namespace game {

class EnemiesLeftCounter : public eng::Script<EnemiesLeftCounter> {
 public:
  static constexpr std::string_view kClassName = "EnemiesLeftCounter";

  void update() override;
  // The living enemies now.
  int count() const { return count_; }

 private:
  int count_ = -1;
};

}  // namespace game
