#pragma once
// The bridge to the Android platform classes: Java classes and objects reached by name. The game
// sees only this interface; the desktop's recording bridge is in desktop_android_bridge.h.
// Threads: called on the main thread only; every event and callback reaches the game on the
// main thread (a backend answering from another thread posts through world.main_thread_queue();
// see platform/platform.h).

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {
class World;
}

namespace platform {

// A Java object handed out by the bridge; id 0 is null.
struct JavaObject {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(JavaObject, JavaObject) = default;
};

using JavaValue = std::variant<std::monostate, std::string, JavaObject>;

class AndroidBridge {
 public:
  virtual ~AndroidBridge() = default;
  // new class_name(args...)
  virtual JavaObject new_object(std::string_view class_name, const std::vector<JavaValue>& args = {}) = 0;
  // class_name.field
  virtual JavaValue get_static(std::string_view class_name, std::string_view field) = 0;
  // class_name.method(args...)
  virtual JavaValue call_static(std::string_view class_name, std::string_view method,
                                const std::vector<JavaValue>& args = {}) = 0;
  // target.method(args...)
  virtual JavaValue call(JavaObject target, std::string_view method, const std::vector<JavaValue>& args = {}) = 0;
};

// The world's bridge (platform/platform.h); null when the app installed none.
AndroidBridge* android_bridge(eng::World& world);

}  // namespace platform
