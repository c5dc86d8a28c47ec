// The frame signature sums what a frame draws: the same UI gives the same sum frame after frame,
// and any change a player could see (text, colour, place, fill, size of the screen) changes it; a
// frame through the main camera is marked live instead.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/render/frame_signature.h"
#include "engine/render/mesh.h"
#include "engine/render/ui_painter.h"
#include "support/ui_fixture.h"

namespace eng {
namespace {

using test::UiWorld;

// A small menu: a label and a filled bar, summed after each frame.
struct Menu {
  Menu() {
    Object& canvas = ui_.canvas("Menu");
    label_ = &UiWorld::text(canvas, "Cash", 100, 600, 300, 40);
    bar_ = &UiWorld::image(canvas, "Bar", 100, 100, 400, 30);
    bar_->filled = true;
  }
  std::uint64_t sum(int width = 1280, int height = 720) {
    ui_.world().run_frames(1, 1.0 / 60.0);
    painter_.paint_frame(ui_.world(), signature_, width, height);
    return signature_.value();
  }
  bool live() const { return signature_.live(); }

  UiWorld ui_;
  UiPainter painter_;
  FrameSignature signature_;
  Text* label_ = nullptr;
  Image* bar_ = nullptr;
};

TEST(FrameSignature, AnUnchangedMenuSumsTheSameEveryFrame) {
  Menu menu;
  const std::uint64_t first = menu.sum();
  EXPECT_EQ(menu.sum(), first);
  EXPECT_EQ(menu.sum(), first);
  EXPECT_FALSE(menu.live());
}

TEST(FrameSignature, EveryVisibleChangeChangesTheSum) {
  struct Case {
    const char* change;
    std::function<void(Menu&)> apply;
  };
  const Case cases[] = {
      {"label text", [](Menu& t) { t.label_->text = "Cash 10"; }},
      {"label colour", [](Menu& t) { t.label_->colour.g = 0.5f; }},
      {"image colour", [](Menu& t) { t.bar_->colour.a = 0.5f; }},
      {"fill amount", [](Menu& t) { t.bar_->set_fill_amount(0.25f); }},
      {"image sprite", [](Menu& t) { t.bar_->sprite = "bar"; }},
      {"place", [](Menu& t) { t.bar_->object().get_component<RectLayout>()->position.x += 1.0f; }},
      {"hidden", [](Menu& t) { t.label_->object().set_active(false); }},
      {"quality", [](Menu& t) { t.signature_.set_quality({.render_scale = 0.5f}); }},
  };
  for (const Case& c : cases) {
    Menu fresh;
    const std::uint64_t before = fresh.sum();
    c.apply(fresh);
    EXPECT_NE(fresh.sum(), before) << c.change;
  }
  Menu menu;
  EXPECT_NE(menu.sum(1280, 720), menu.sum(2340, 1080)) << "screen size";
}

TEST(FrameSignature, AViewThroughTheMainCameraIsLive) {
  Menu menu;
  menu.sum();
  EXPECT_FALSE(menu.live());
  Object& camera = menu.ui_.world().create("Camera");
  camera.set_tag("MainCamera");
  menu.ui_.world().create("Crate").add_component<MeshDescription>();
  menu.sum();
  EXPECT_TRUE(menu.live());
  camera.set_active(false);
  menu.sum();
  EXPECT_FALSE(menu.live());
}

}  // namespace
}  // namespace eng
