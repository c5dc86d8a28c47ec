/*
 * Puts a full-screen card over a scene change. A load request is checked against the world's scene
 * list, then a card is built whose own component does the rest. That component's routine moves the
 * bar, asks the world for the scene and destroys the card. The loader keeps a handle to the latest
 * card, so a new request can remove it first.
 */
#include "platform/scene_loader/desktop_scene_loader.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/widgets.h"

namespace platform {

namespace {

// Runs the loading card: fills the bar over the minimum time in real seconds (a paused game
// must not freeze it), asks for the scene on the way, and removes itself once it has loaded.
class LoadingScreen : public eng::Component {
 public:
  std::string_view class_name() const override { return "LoadingScreen"; }

  std::string scene_name;
  float min_seconds = 0.6f;
  eng::Handle<eng::Image> bar;

  void start() override { start_routine(run()); }

 private:
  eng::Routine run() {
    const double begin = time().real_time;
    bool requested = false;
    for (;;) {
      const double elapsed = time().real_time - begin;
      // A minimum of zero or less counts as complete at once, which also avoids dividing by zero.
      const float progress = min_seconds > 0.0f ? static_cast<float>(elapsed / min_seconds) : 1.0f;
      // Held at 0.9 until the scene is in, so a full bar always means the wait is over.
      if (bar) bar->set_fill_amount(std::min(progress, 0.9f));
      // With the default 0.6 s the request goes out about 0.54 s after the routine began.
      if (progress >= 0.9f && !requested) {
        requested = true;
        // A refused load leaves the loop too, so the card is still removed below instead of
        // covering the game.
        if (!world().load_scene(scene_name)) break;
        co_await eng::next_frame();  // the load happens at the end of the frame
        co_await eng::next_frame();  // and the new scene's start steps run in the one after
        break;
      }
      co_await eng::next_frame();
    }
    if (bar) bar->set_fill_amount(1.0f);
    world().destroy(object());
  }
};

class DesktopSceneLoader : public SceneLoader {
 public:
  DesktopSceneLoader(eng::World& world, LoadingScreenSettings settings)
      : world_(world), settings_(std::move(settings)) {}

  void load(std::string_view scene_name) override {
    // Tested before the old card is touched: a wrong name leaves a load already under way alone.
    if (!world_.scenes().index_of(scene_name)) {
      world_.log().error("Scene '" + std::string(scene_name) + "' is not in the build");
      return;
    }
    // Otherwise two cards would be up, each with a routine asking for its own scene.
    if (Object* previous = screen_.get()) world_.destroy(*previous);
    world_.log().info("Loading " + std::string(scene_name));
    screen_ = &build_screen(scene_name);
  }

 private:
  using Object = eng::Object;

  Object& build_screen(std::string_view scene_name) {
    return world_.build([&](eng::World& world) -> Object& {
      Object& root = world.create("LoadingScreen");
      root.set_tag("LoadingScreen");
      // The card has to outlive the scene it was built in, since its routine finishes after the
      // change.
      root.keep_across_loads();
      root.add_component<eng::Canvas>().sort_order = 1000;
      eng::stretch_to_parent(root.add_component<eng::RectLayout>());
      auto& backdrop = root.add_component<eng::Image>();
      backdrop.colour = {0.05f, 0.06f, 0.08f, 1.0f};

      Object& frame = root.add_child("ProgressFrame");
      auto& frame_layout = frame.add_component<eng::RectLayout>();
      frame_layout.anchor_min = frame_layout.anchor_max = {0.5f, 0.2f};
      frame_layout.size = {720.0f, 24.0f};
      frame.add_component<eng::Image>().colour = {0.2f, 0.22f, 0.25f, 1.0f};

      Object& fill = frame.add_child("ProgressBar");
      eng::stretch_to_parent(fill.add_component<eng::RectLayout>());
      auto& bar = fill.add_component<eng::Image>();
      bar.colour = {0.85f, 0.65f, 0.15f, 1.0f};
      bar.filled = true;
      bar.set_fill_amount(0.0f);

      Object& tip = root.add_child("Tip");
      auto& tip_layout = tip.add_component<eng::RectLayout>();
      tip_layout.anchor_min = tip_layout.anchor_max = {0.5f, 0.12f};
      tip_layout.size = {1000.0f, 40.0f};
      auto& tip_text = tip.add_component<eng::Text>();
      tip_text.font_size = 24;
      if (!settings_.tips.empty()) {
        // Relies on the range leaving out its upper bound: three tips must give 0, 1 or 2.
        auto index = static_cast<std::size_t>(world.random().range(0, static_cast<int>(settings_.tips.size())));
        tip_text.text = settings_.tips[index];
      }

      auto& screen = root.add_component<LoadingScreen>();
      screen.scene_name = std::string(scene_name);
      screen.min_seconds = settings_.min_seconds;
      screen.bar = &bar;
      return root;
    });
  }

  eng::World& world_;
  LoadingScreenSettings settings_;
  // A handle, not a plain pointer, because the card destroys itself when its routine ends.
  eng::Handle<Object> screen_;
};

}  // namespace

std::unique_ptr<SceneLoader> make_desktop_scene_loader(eng::World& world, LoadingScreenSettings settings) {
  return std::make_unique<DesktopSceneLoader>(world, std::move(settings));
}

}  // namespace platform
