/*
 * Applies the settings panel's choices to the services that own them. A quality level goes to the
 * world's quality settings and then, by name, into the player's settings, while a volume goes
 * straight to the audio manager. The buttons are coloured from the level the quality settings
 * report, at the start and again after a change. Closing takes one of two timed waits, and both
 * end in CloseAfterWait.
 */
#include "game/menus/settings_menu_listener.h"

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/settings/settings.h"
#include "engine/text/format.h"
#include "game/audio/audio_manager.h"
#include "game/core/panels.h"
#include "platform/quality/quality_settings.h"

namespace game {

namespace {
constexpr float kCloseDelay = 0.3f;
}

void SettingsMenuListener::bind_operations(eng::OperationTable& ops) {
  ops.add("SetQuality", &SettingsMenuListener::SetQuality);
  ops.add("SetVolume", &SettingsMenuListener::SetVolume);
  ops.add("ShowControls", &SettingsMenuListener::ShowControls);
  ops.add("Close", &SettingsMenuListener::Close);
  ops.add("CloseAfterWait", &SettingsMenuListener::CloseAfterWait);
}

void SettingsMenuListener::start() {
  if (const platform::QualitySettings* quality = platform::quality_settings(world())) mark_quality(quality->level());
}

// Buttons pair with levels by their place in the list, and an empty handle is skipped without
// shifting the rest. A level outside the list leaves the linked buttons all in otherColour.
void SettingsMenuListener::mark_quality(int level) {
  for (std::size_t i = 0; i < qualityButtons.size(); ++i) {
    if (eng::Image* image = qualityButtons[i].get()) {
      image->colour = static_cast<int>(i) == level ? chosenColour : otherColour;
    }
  }
}

void SettingsMenuListener::SetQuality(int qualityIndex) {
  platform::QualitySettings* quality = platform::quality_settings(world());
  if (!quality) {
    log().error("Settings: no quality settings are installed");
    return;
  }
  // A refused index stops here, so neither the marked button nor the saved name changes.
  if (!quality->set_level(qualityIndex)) {
    log().error("Settings: no quality preset " + std::to_string(qualityIndex));
    return;
  }
  mark_quality(quality->level());
  log().info("Quality " + quality->current().name);
  // The player's choice is a setting, kept for the next start.
  if (auto* settings = world().settings(); settings && settings->def("quality")) {
    settings->set("quality", quality->current().name);
  }
}

void SettingsMenuListener::SetVolume(float volume) {
  if (AudioManager* audio = AudioManager::Instance.get()) audio->SetMasterVolume(volume);
}

void SettingsMenuListener::ShowControls() {
  if (AudioManager* audio = AudioManager::Instance.get()) audio->Play("buttonclick");
  open_panel(world(), menus::ControlsMenu);
}

void SettingsMenuListener::Close() {
  if (AudioManager* audio = AudioManager::Instance.get()) audio->Play("back");
  // The sound plays on each press, but a press during the wait must not start a second close.
  if (closing_) return;
  closing_ = true;
  // Opened over a paused game, game time stands still; the wait then runs in real time so the
  // panel still closes.
  if (time().time_scale > 0.0f) {
    invoke([this] { CloseAfterWait(); }, kCloseDelay);
  } else {
    start_routine(close_in_real_time());
  }
}

void SettingsMenuListener::CloseAfterWait() { close_panel(world(), tags::SettingsMenu); }

eng::Routine SettingsMenuListener::close_in_real_time() {
  co_await eng::realtime_seconds(kCloseDelay);
  CloseAfterWait();
}

}  // namespace game
