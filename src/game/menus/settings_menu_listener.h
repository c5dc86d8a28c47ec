#pragma once
// The settings panel: graphics quality by preset index, the volumes, and closing.

#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/ui/widgets.h"

namespace game {

class SettingsMenuListener : public eng::Script<SettingsMenuListener> {
 public:
  static constexpr std::string_view kClassName = "SettingsMenuListener";
  static void bind_operations(eng::OperationTable& ops);

  // Marks the quality preset in use among the buttons.
  void start() override;
  // Sets the quality level to a preset index and marks its button; no sound.
  void SetQuality(int qualityIndex);
  // Forwards the slider's value to the audio manager's master volume; no sound.
  void SetVolume(float volume);
  // Plays "buttonclick" and opens the controls panel on top.
  void ShowControls();
  // Plays "back" and closes the panel 0.3 s later.
  void Close();
  void CloseAfterWait();

  // The quality buttons' pictures by preset index: the chosen one is drawn in chosenColour.
  std::vector<eng::Handle<eng::Image>> qualityButtons;
  glm::vec4 chosenColour{0.95f, 0.7f, 0.15f, 1.0f};
  glm::vec4 otherColour{0.16f, 0.2f, 0.26f, 1.0f};

 private:
  eng::Routine close_in_real_time();
  void mark_quality(int level);
  bool closing_ = false;
};

}  // namespace game
