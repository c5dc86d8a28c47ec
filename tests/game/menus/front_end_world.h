#pragma once
// A headless game with the front end's menus registered over the placeholders, a fake browser
// and quit, a recording Android bridge whose clipboard the test sees, and either the stored
// reward calendar (on the fake clock) or a fake one.

#include <memory>
#include <string>
#include <vector>

#include "content/frontend/frontend_config.h"
#include "engine/core/object.h"
#include "engine/ui/widgets.h"
#include "platform/android/desktop_android_bridge.h"
#include "platform/browser/fake_browser.h"
#include "platform/rewards/fake_reward_calendar.h"
#include "platform/rewards/stored_reward_calendar.h"
#include "support/game_world.h"

namespace frontend_testing {

enum class Calendar { stored, fake };

class FrontEndWorld {
 public:
  explicit FrontEndWorld(Calendar calendar = Calendar::stored, bool load_start_scene = true);

  testing_support::GameWorld& game() { return game_; }
  eng::World& world() { return game_.world(); }
  void frames(int n) { game_.frames(n); }
  void seconds(double s) { game_.seconds(s); }
  void load_start_scene() { world().load_scene_now(0); }

  platform::FakeBrowser& browser() { return *browser_; }
  platform::DesktopAndroidBridge& bridge() { return *bridge_; }
  platform::FakeRewardCalendar& fake_calendar() { return *fake_calendar_; }
  const content::FrontEndConfig& config() const { return config_; }
  std::vector<std::string> clipboard;  // every text copied
  bool clipboard_available = true;

  // The first active object named name (a button, label or panel).
  eng::Object* find(std::string_view name) { return world().find(name); }
  // Presses the active button named name; fails the test when there is none.
  void press(std::string_view name);
  std::string text_of(std::string_view name);
  bool cue_playing(std::string_view cue);
  int count_tagged(std::string_view tag);
  // Open top-level panels named name + "(Clone)".
  int count_open(std::string_view panel_name);

 private:
  // Before game_: its platform choice fills them.
  content::FrontEndConfig config_;
  platform::FakeBrowser* browser_ = nullptr;
  platform::DesktopAndroidBridge* bridge_ = nullptr;
  platform::FakeRewardCalendar* fake_calendar_ = nullptr;
  testing_support::GameWorld game_;
};

}  // namespace frontend_testing
