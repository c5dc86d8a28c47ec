/*
 * Checks the two Android bridges by driving them through the same sequence of Java-style calls
 * that share() issues. The recording bridge is read back through its call list and its shares,
 * while the desktop one is also watched for the clipboard text and the message object it puts in
 * the world. A share is recognised from the calls, so the order and arguments used in share()
 * matter to the expectations.
 */
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/ui/widgets.h"
#include "platform/android/desktop_android_bridge.h"

namespace {

using platform::JavaObject;
using platform::JavaValue;

// Builds a send intent and starts a chooser over it, as a share does.
void share(platform::AndroidBridge& bridge, const std::string& text, const std::string& type = "text/plain") {
  JavaObject intent = bridge.new_object("android.content.Intent");
  bridge.call(intent, "setAction", {bridge.get_static("android.content.Intent", "ACTION_SEND")});
  bridge.call(intent, "setType", {type});
  bridge.call(intent, "putExtra", {bridge.get_static("android.content.Intent", "EXTRA_TEXT"), text});
  JavaValue activity = bridge.get_static("org.korvalent.engine.GamePlayer", "currentActivity");
  JavaValue chooser = bridge.call_static("android.content.Intent", "createChooser", {intent, std::string("Pick")});
  bridge.call(std::get<JavaObject>(activity), "startActivity", {chooser});
}

TEST(RecordingBridge, RecordsEveryCallWithClassMemberAndArguments) {
  platform::FakeAndroidBridge bridge;
  share(bridge, "https://korvalent.example/store");
  // Six calls on objects or classes plus three static reads make nine. Each read used as an
  // argument is recorded before the call that takes it, so setType lands at index 3 and
  // currentActivity at index 6.
  ASSERT_EQ(bridge.calls().size(), 9u);
  EXPECT_EQ(platform::describe(bridge.calls()[0]), "construct android.content.Intent()");
  EXPECT_EQ(platform::describe(bridge.calls()[3]), "call android.content.Intent.setType(\"text/plain\")");
  EXPECT_EQ(platform::describe(bridge.calls()[6]), "get_static org.korvalent.engine.GamePlayer.currentActivity");
  ASSERT_EQ(bridge.shares().size(), 1u);
  EXPECT_EQ(bridge.shares()[0].title, "Pick");
  EXPECT_EQ(bridge.shares()[0].text, "https://korvalent.example/store");
}

TEST(RecordingBridge, OnlyATextSendIntentCountsAsAShare) {
  platform::FakeAndroidBridge bridge;
  share(bridge, "https://korvalent.example/store", "image/png");
  EXPECT_TRUE(bridge.shares().empty());
  EXPECT_EQ(bridge.call(JavaObject{}, "startActivity"), JavaValue{});  // a null target is recorded, not followed
  EXPECT_EQ(bridge.calls().back().class_name, "null");
}

TEST(DesktopBridge, AShareCopiesTheTextAndSaysSoOnlyWhenAClipboardTookIt) {
  auto log = std::make_shared<eng::Log>();
  eng::World world(log);
  std::vector<std::string> copied;
  bool available = false;
  // The writer captures available by reference, so the same bridge meets a refusing clipboard
  // first and an accepting one afterwards.
  platform::DesktopAndroidBridge bridge(world, [&](const std::string& text) {
    if (!available) return false;
    copied.push_back(text);
    return true;
  });
  share(bridge, "https://korvalent.example/store");
  EXPECT_EQ(world.find(platform::kLinkCopiedObject), nullptr);
  available = true;
  share(bridge, "https://korvalent.example/store");
  EXPECT_EQ(copied, std::vector<std::string>{"https://korvalent.example/store"});
  eng::Object* message = world.find(platform::kLinkCopiedObject);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->get_components_in_children<eng::Text>().at(0)->text, "Link copied");
  // Both shares are recorded, including the first, whose text the clipboard refused and which
  // showed no message.
  EXPECT_EQ(bridge.shares().size(), 2u);
}

TEST(DesktopBridge, TheSdlClipboardIsNotTouchedWithoutVideo) {
  EXPECT_FALSE(eng::write_sdl_clipboard("https://korvalent.example/store"));
}

}  // namespace
