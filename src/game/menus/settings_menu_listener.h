#pragma once
// The settings panel: graphics quality by preset index, the master volume, and closing.

#include <string_view>

#include "engine/core/component.h"

namespace game {

class SettingsMenuListener : public eng::Script<SettingsMenuListener> {
 public:
  static constexpr std::string_view kClassName = "SettingsMenuListener";
  static void bind_operations(eng::OperationTable& ops);

  // Sets the quality level to a preset index; no sound.
  void SetQuality(int qualityIndex);
  // Forwards the slider's value to the audio manager's master volume; no sound.
  void SetVolume(float volume);
  // Plays "back" and closes the panel 0.3 s later.
  void Close();
  void CloseAfterWait();

 private:
  eng::Routine close_in_real_time();
  bool closing_ = false;
};

}  // namespace game
