#include "game/hud/other_options_listner.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "game/audio/audio_manager.h"
#include "game/core/panels.h"
#include "game/hud/hud_menu_listener.h"

namespace game {

namespace {
constexpr std::string_view kNoAd = "No Ad avalible";
// Real time: the panel is only open while the clock stands still.
constexpr float kMessageSeconds = 2.5f;
}  // namespace

void OtherOptionsListner::bind_operations(eng::OperationTable& ops) {
  ops.add("WatchForHealth", &OtherOptionsListner::WatchForHealth);
  ops.add("NoAds", &OtherOptionsListner::NoAds);
  ops.add("CloseOtherOptions", &OtherOptionsListner::CloseOtherOptions);
}

void OtherOptionsListner::WatchForHealth() { start_routine(ShowDialogue(std::string(kNoAd))); }

void OtherOptionsListner::NoAds() { start_routine(ShowDialogue(std::string(kNoAd))); }

void OtherOptionsListner::CloseOtherOptions() {
  if (AudioManager* audio = AudioManager::Instance.get()) audio->Play("back");
  time().time_scale = 1.0f;
  close_panel(world(), tags::OtherOptionsPanel);
}

eng::Routine OtherOptionsListner::ShowDialogue(std::string msg) {
  // The routine runs on this panel and ends with it, so the box handle is all it keeps.
  eng::Handle<eng::Object> box = dialogPanel;
  if (eng::Object* panel = box.get()) show_message(*panel, msg);
  co_await eng::realtime_seconds(kMessageSeconds);
  if (eng::Object* panel = box.get()) panel->set_active(false);
}

}  // namespace game
