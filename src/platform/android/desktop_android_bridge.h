#pragma once
// The desktop's Android bridge. There is no Java here: the recording bridge keeps every call in
// order (class, field and method names with their arguments) and plays the part of the few
// classes the game uses: an intent keeps its action, type and extras, and starting a chooser
// over a text/plain send intent counts as a share of that text.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/clipboard.h"
#include "platform/android/android_bridge.h"

namespace platform {

enum class JavaCallKind { construct, get_static, call_static, call };

// One recorded call. For a call on an object, class_name is the object's class.
struct JavaCall {
  JavaCallKind kind;
  std::string class_name;
  std::string member;                  // field or method; empty for a constructor
  std::vector<std::string> arguments;  // "text" in quotes, objects as "ClassName#id", null as "null"
};

// "construct android.content.Intent()", "call android.content.Intent.setType(\"text/plain\")".
std::string describe(const JavaCall& call);

// A share the bridge saw: the chooser's title and the shared subject and text.
struct JavaShare {
  std::string title;
  std::string subject;
  std::string text;
};

class RecordingAndroidBridge : public AndroidBridge {
 public:
  JavaObject new_object(std::string_view class_name, const std::vector<JavaValue>& args = {}) override;
  JavaValue get_static(std::string_view class_name, std::string_view field) override;
  JavaValue call_static(std::string_view class_name, std::string_view method,
                        const std::vector<JavaValue>& args = {}) override;
  JavaValue call(JavaObject target, std::string_view method, const std::vector<JavaValue>& args = {}) override;

  const std::vector<JavaCall>& calls() const { return calls_; }
  const std::vector<JavaShare>& shares() const { return shares_; }
  // The class of an object the bridge handed out; empty for an unknown one.
  std::string class_of(JavaObject object) const;

 protected:
  // Called when an activity starts a chooser over a text send intent.
  virtual void on_share(const JavaShare&) {}

 private:
  struct Instance {
    std::string class_name;
    std::string action;
    std::string type;
    std::map<std::string, std::string> extras;
    JavaObject wrapped;  // a chooser's intent
    std::string title;   // a chooser's title
  };
  JavaObject make(std::string class_name);
  std::string describe_value(const JavaValue& value) const;
  std::vector<std::string> describe_values(const std::vector<JavaValue>& values) const;

  std::vector<JavaCall> calls_;
  std::vector<JavaShare> shares_;
  std::map<std::uint64_t, Instance> objects_;
  std::uint64_t next_id_ = 1;
};

// Puts text on the system clipboard; false when there is none (no video, headless).
using ClipboardWriter = std::function<bool(const std::string&)>;

// The desktop: records, and a share copies its text (the store address) to the clipboard and,
// once copied, shows "Link copied" on screen for a moment. Without a clipboard (headless) the
// share is only recorded.
class DesktopAndroidBridge : public RecordingAndroidBridge {
 public:
  explicit DesktopAndroidBridge(eng::World& world, ClipboardWriter clipboard = eng::write_sdl_clipboard)
      : world_(world), clipboard_(std::move(clipboard)) {}

 protected:
  void on_share(const JavaShare& share) override;

 private:
  eng::World& world_;
  ClipboardWriter clipboard_;
};

inline constexpr std::string_view kLinkCopiedMessage = "Link copied";
// The top-level object that shows kLinkCopiedMessage.
inline constexpr std::string_view kLinkCopiedObject = "LinkCopied";

// For tests: records like the desktop and keeps the shares, without clipboard or message.
class FakeAndroidBridge : public RecordingAndroidBridge {};

}  // namespace platform
