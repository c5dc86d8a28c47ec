#pragma once
// The process-wide game state through which the menus hand the player's choices to the gameplay
// scene and the gameplay scripts share the running level's objective. Not saved: it starts from
// these values when the process starts and survives every scene load.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace game {

// A picture shown on the HUD; empty means no picture.
using Sprite = std::string;

class Constants : public eng::Script<Constants> {
 public:
  static constexpr std::string_view kClassName = "Constants";

  static inline std::array<Sprite, 11> gunsImagesArray{};
  static inline std::int32_t energyToReduce = 0;
  static inline std::int32_t selectedMode = 0;  // 1 story, 2 survival
  static inline std::int32_t selectedChapter = 0;
  static inline bool allEnemiesDead = false;
  static inline std::int32_t enemiesLeft = 0;
  static inline std::int32_t sceneToLoad = 0;    // 0 front end, 1 story, 2 survival, 3 reload
  static inline std::int32_t selectedLevel = 0;  // story level, counted from 1
  static inline std::int32_t currentWeapon = 0;  // inventory gun position, counted from 0

  // Back to the values of a fresh process (tests run many games in one process).
  static void reset_to_initial();
};

// Each field by name, in declared order, for the console's `state` and `let`.
struct ConstantsField {
  std::string_view name;
  std::function<std::string()> read;
  // Sets the field from console text; false when the text is not a value of the field's type.
  std::function<bool(std::string_view)> write;
};
const std::vector<ConstantsField>& constants_fields();

}  // namespace game
