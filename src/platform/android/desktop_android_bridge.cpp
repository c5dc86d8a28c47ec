#include "platform/android/desktop_android_bridge.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/widgets.h"

namespace platform {

namespace {

constexpr float kMessageSeconds = 2.0f;

// Removes its object after a moment of real time (the message also shows over a paused game).
class RemoveAfter : public eng::Component {
 public:
  std::string_view class_name() const override { return "RemoveAfter"; }
  float seconds = kMessageSeconds;
  void start() override { start_routine(run()); }

 private:
  eng::Routine run() {
    co_await eng::realtime_seconds(seconds);
    world().destroy(object());
  }
};

}  // namespace

void DesktopAndroidBridge::on_share(const JavaShare& share) {
  const bool copied = clipboard_ && clipboard_(share.text);
  if (!copied) {
    // Headless, or no clipboard: the share stays recorded and nothing claims a copy.
    world_.log().info("Share: no clipboard here, link not copied");
    return;
  }
  world_.log().info("Share: link copied to the clipboard");
  if (eng::Object* previous = world_.find(kLinkCopiedObject)) world_.destroy(*previous);
  world_.building([&] {
    eng::Object& root = world_.create(std::string(kLinkCopiedObject));
    root.add_component<eng::Canvas>().sort_order = 950;
    eng::stretch_to_parent(root.add_component<eng::RectLayout>());
    eng::Object& box = root.add_child("Message");
    auto& layout = box.add_component<eng::RectLayout>();
    layout.anchor_min = layout.anchor_max = {0.5f, 0.15f};
    layout.size = {360.0f, 64.0f};
    box.add_component<eng::Image>().colour = {0.05f, 0.06f, 0.08f, 0.9f};
    auto& text = box.add_component<eng::Text>();
    text.text = std::string(kLinkCopiedMessage);
    text.font_size = 28;
    root.add_component<RemoveAfter>();
  });
}

}  // namespace platform
