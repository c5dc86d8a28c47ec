/*
 * Shows a short message as its own panel and removes it again by itself. show_notice builds the
 * panel, and the Notice component on its root waits and then destroys that root.
 */
#include "content/ui/notice.h"

#include "content/ui/builders.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace content {

namespace {

class Notice : public eng::Component {
 public:
  std::string_view class_name() const override { return "Notice"; }
  float seconds = 6.0f;
  void start() override { start_routine(run()); }

 private:
  eng::Routine run() {
    // Counts real time, so slowed or paused game time does not keep the message up longer.
    co_await eng::realtime_seconds(seconds);
    world().destroy(object());
  }
};

}  // namespace

eng::Object& show_notice(eng::World& world, const std::string& text, float seconds) {
  return world.build([&](eng::World& w) -> eng::Object& {
    eng::Object& root = make_panel(w, {.name = "Notice", .tag = "Notice", .sort_order = 2000});
    root.keep_across_loads();
    make_image(root, {.name = "NoticeBackdrop",
                      .anchor = {0.5f, 0.93f},
                      .size = {1200.0f, 70.0f},
                      .colour = {0.45f, 0.08f, 0.06f, 0.92f}});
    make_text(root,
              {.name = "NoticeText", .text = text, .anchor = {0.5f, 0.93f}, .size = {1180.0f, 64.0f}, .font_size = 20});
    // The duration has to be set before start runs, because the routine reads it when it begins to
    // wait.
    root.add_component<Notice>().seconds = seconds;
    return root;
  });
}

}  // namespace content
