/*
 * Sends a text to other Android apps through the system's chooser, or opens it in the browser. The
 * share runs as a routine that builds the intent call by call over the Java bridge, and gives up
 * with a logged error when the bridge or a needed object is absent.
 */
#include "game/menus/share.h"

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "platform/android/android_bridge.h"
#include "platform/browser/browser.h"

namespace game {

namespace {
constexpr std::string_view kIntent = "android.content.Intent";
}

void Share::bind_operations(eng::OperationTable& ops) {
  ops.add("OnAndroidTextSharingClick", &Share::OnAndroidTextSharingClick);
  ops.add("RateUs", &Share::RateUs);
}

void Share::OnAndroidTextSharingClick() { start_routine(share_text()); }

// The same body is both the text shared and the address opened, so words added to it for sharing
// would also reach the browser.
void Share::RateUs() { platform::open_in_browser(world(), body); }

eng::Routine Share::share_text() {
  co_await eng::end_of_frame();
  platform::AndroidBridge* bridge = platform::android_bridge(world());
  if (!bridge) {
    log().error("Share: no Android bridge is installed");
    co_return;
  }
  platform::JavaObject intent = bridge->new_object(kIntent);
  bridge->call(intent, "setAction", {bridge->get_static(kIntent, "ACTION_SEND")});
  bridge->call(intent, "setType", {std::string("text/plain")});
  bridge->call(intent, "putExtra", {bridge->get_static(kIntent, "EXTRA_SUBJECT"), subject});
  bridge->call(intent, "putExtra", {bridge->get_static(kIntent, "EXTRA_TEXT"), body});
  platform::JavaValue activity = bridge->get_static(kPlayerClass, "currentActivity");
  platform::JavaValue chooser = bridge->call_static(kIntent, "createChooser", {intent, std::string("Share Via")});
  // The bridge returns a variant: get_if gives null for another kind of value, and the object
  // itself may be empty, so both are tested before use.
  auto* activity_object = std::get_if<platform::JavaObject>(&activity);
  auto* chooser_object = std::get_if<platform::JavaObject>(&chooser);
  if (!activity_object || !*activity_object || !chooser_object || !*chooser_object) {
    log().error("Share: the share sheet is not available");
    co_return;
  }
  bridge->call(*activity_object, "startActivity", {*chooser_object});
}

}  // namespace game
