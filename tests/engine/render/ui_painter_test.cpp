// What the UI painter issues for a world: canvases by sort order and each in tree order, the GUI
// labels last, fills, sliders and disabled buttons, inactive objects left out, scroll views
// clipped to their viewports; and what the software rasteriser makes of fills and clips.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/headless_renderer.h"
#include "engine/render/ui_painter.h"
#include "support/ui_fixture.h"

namespace eng {
namespace {

using test::UiWorld;

const glm::vec4 kBackground{0.0f, 0.0f, 0.0f, 1.0f};

class PainterTest : public ::testing::Test {
 protected:
  // Paints the world's UI at the given screen size and returns the draw list.
  const std::vector<DrawCommand>& paint(int width = 1280, int height = 720) {
    painter_.background = kBackground;
    painter_.paint_frame(ui_.world(), renderer_, width, height);
    return renderer_.commands();
  }
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (const DrawCommand& c : paint()) {
      if (c.kind == DrawCommand::Kind::text) out.push_back(c.text);
    }
    return out;
  }
  PixelImage pixels() {
    paint();
    PixelImage image;
    std::string why;
    EXPECT_TRUE(renderer_.read_pixels(image, why)) << why;
    return image;
  }

  UiWorld ui_;
  UiPainter painter_;
  HeadlessRenderer renderer_;
};

// A probe that adds an immediate-mode label each GUI pass.
class Labeller : public Component {
 public:
  void on_gui(Gui& gui) override { gui.label({10.0f, 20.0f, 100.0f, 30.0f}, "gui label", {.font_size = 16}); }
};

TEST_F(PainterTest, CanvasesBySortOrderThenTreeOrderThenGuiLabels) {
  // The label component is created first, so creation order alone would draw its label first.
  ui_.world().create("Hud").add_component<Labeller>();
  Object& front = ui_.canvas("Front", 5);
  Object& back = ui_.canvas("Back", -1);
  Object& tie = ui_.canvas("Tie", 5);  // same order as Front, created later: drawn after it
  UiWorld::text(tie, "tie", 0, 0, 100, 40);
  Object& parent = UiWorld::element(front, "parent", 0, 0, 400, 400);
  UiWorld::text(parent, "parent.first", 0, 0, 100, 40);
  Object& second = UiWorld::element(parent, "second", 0, 100, 100, 40);
  UiWorld::text(second, "second.child", 0, 0, 100, 40);
  second.add_component<Text>().text = "second";
  UiWorld::text(front, "front.after", 0, 0, 100, 40);
  UiWorld::text(back, "back", 0, 0, 100, 40);
  ui_.frames(1);  // starts the components and runs a GUI pass

  EXPECT_EQ(texts(), (std::vector<std::string>{"back", "parent.first", "second", "second.child", "front.after", "tie",
                                               "gui label"}));
  // The GUI label's top-left rectangle becomes a bottom-left one on the 720-high screen.
  const DrawCommand& label = renderer_.commands().back();
  EXPECT_FLOAT_EQ(label.rect.x, 10.0f);
  EXPECT_FLOAT_EQ(label.rect.y, 720.0f - 20.0f - 30.0f);
  EXPECT_FLOAT_EQ(label.rect.height, 30.0f);
  EXPECT_EQ(label.style.size, 16);
}

TEST_F(PainterTest, InactiveObjectsAndDisabledComponentsAreNotDrawn) {
  Object& canvas = ui_.canvas("Canvas");
  UiWorld::text(canvas, "shown", 0, 0, 100, 40);
  Object& hidden = UiWorld::element(canvas, "hidden", 0, 0, 100, 100);
  UiWorld::text(hidden, "below hidden", 0, 0, 100, 40);
  hidden.add_component<Text>().text = "hidden";
  hidden.set_active(false);
  UiWorld::text(canvas, "disabled", 0, 0, 100, 40).set_enabled(false);
  UiWorld::text(canvas, "empty", 0, 0, 100, 40).text.clear();
  Object& off = ui_.canvas("OffCanvas", 10);
  UiWorld::text(off, "on inactive canvas", 0, 0, 100, 40);
  off.set_active(false);

  EXPECT_EQ(texts(), std::vector<std::string>{"shown"});
  hidden.set_active(true);
  EXPECT_EQ(texts(), (std::vector<std::string>{"shown", "hidden", "below hidden"}));
}

TEST_F(PainterTest, TextAndRectsScaleWithTheScreenHeight) {
  Object& canvas = ui_.canvas("Canvas");
  auto& text = UiWorld::text(canvas, "title", 100, 50, 200, 40);
  text.font_size = 20;
  text.bold = true;
  text.alignment = TextAnchor::upper_right;
  const auto& commands = paint(1920, 1080);  // the same aspect, 1.5 times bigger
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].style, (TextStyle{30, glm::vec4(1.0f), TextAnchor::upper_right, true}));
  EXPECT_FLOAT_EQ(commands[0].rect.x, 150.0f);
  EXPECT_FLOAT_EQ(commands[0].rect.y, 75.0f);
  EXPECT_FLOAT_EQ(commands[0].rect.width, 300.0f);
}

TEST_F(PainterTest, SliderDrawsTrackFillToItsValueAndHandle) {
  Object& canvas = ui_.canvas("Canvas");
  Object& object = UiWorld::element(canvas, "volume", 100, 100, 400, 20);
  object.add_component<Image>().colour = {0.2f, 0.2f, 0.2f, 1.0f};
  auto& slider = object.add_component<Slider>();
  slider.min_value = 10.0f;
  slider.max_value = 20.0f;
  slider.set_value_silently(12.5f);
  const auto& commands = paint();
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(commands[0].colour, glm::vec4(0.2f, 0.2f, 0.2f, 1.0f));  // the track
  EXPECT_FALSE(commands[0].fill.has_value());
  ASSERT_TRUE(commands[1].fill.has_value());
  EXPECT_EQ(*commands[1].fill, (Fill{FillMethod::horizontal, 0.25f}));
  EXPECT_FLOAT_EQ(commands[1].rect.width, 400.0f);
  const Rect& handle = commands[2].rect;
  EXPECT_FLOAT_EQ(handle.x + handle.width * 0.5f, 200.0f);  // a quarter along the track
  EXPECT_GT(handle.height, 20.0f);
}

TEST_F(PainterTest, ButtonThatIsNotInteractableIsDimmed) {
  Object& canvas = ui_.canvas("Canvas");
  Button& on = ui_.button(canvas, "on", 0, 0, 100, 50);
  Button& off = ui_.button(canvas, "off", 200, 0, 100, 50);
  off.interactable = false;
  const glm::vec4 colour = on.object().get_component<Image>()->colour;
  const auto& commands = paint();
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].colour, colour);
  EXPECT_EQ(commands[1].colour, colour * painter_.disabled_tint);
  EXPECT_LT(commands[1].colour.a, colour.a);
}

// Pixels lit by a 100x100 filled image at the bottom-left corner of the screen.
struct FillCase {
  const char* name;
  bool filled;
  FillMethod method;
  float amount;
  std::vector<glm::ivec2> lit;    // points (x, y up from the bottom) that are drawn
  std::vector<glm::ivec2> clear;  // points that keep the background
  int lit_count;
};

class FillTest : public PainterTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, DrawsItsAmountAlongItsMethod) {
  const FillCase& c = GetParam();
  Image& image = UiWorld::image(ui_.canvas("Canvas"), "bar", 0, 0, 100, 100);
  image.filled = c.filled;
  image.fill_method = c.method;
  image.set_fill_amount(c.amount);
  const PixelImage px = pixels();
  auto red = [&](glm::ivec2 p) { return px.at(p.x, px.height - 1 - p.y).r == 255; };
  for (glm::ivec2 p : c.lit) EXPECT_TRUE(red(p)) << p.x << "," << p.y;
  for (glm::ivec2 p : c.clear) EXPECT_FALSE(red(p)) << p.x << "," << p.y;
  int count = 0;
  for (int y = 0; y < px.height; ++y) {
    for (int x = 0; x < px.width; ++x) count += px.at(x, y).r == 255;
  }
  EXPECT_NEAR(count, c.lit_count, 60);  // a radial edge is a staircase of pixels
}

INSTANTIATE_TEST_SUITE_P(
    Fills, FillTest,
    ::testing::Values(
        FillCase{
            "horizontal_quarter", true, FillMethod::horizontal, 0.25f, {{0, 50}, {24, 99}}, {{25, 50}, {99, 0}}, 2500},
        FillCase{"vertical_half", true, FillMethod::vertical, 0.5f, {{50, 0}, {99, 49}}, {{50, 50}, {0, 99}}, 5000},
        FillCase{"radial_quarter_from_twelve_clockwise",
                 true,
                 FillMethod::radial,
                 0.25f,
                 {{60, 90}, {90, 60}},
                 {{40, 90}, {60, 10}, {10, 10}},
                 2500},
        FillCase{
            "radial_three_quarters", true, FillMethod::radial, 0.75f, {{60, 90}, {60, 10}, {10, 10}}, {{10, 90}}, 7500},
        FillCase{"empty", true, FillMethod::horizontal, 0.0f, {}, {{0, 0}, {50, 50}}, 0},
        FillCase{
            "unfilled_ignores_amount", false, FillMethod::horizontal, 0.3f, {{0, 0}, {99, 99}}, {{100, 50}}, 10000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PainterTest, ScrollViewContentIsClippedToItsViewport) {
  Object& canvas = ui_.canvas("Canvas");
  Object& scroll = UiWorld::element(canvas, "scroll", 100, 100, 400, 200);
  auto& view = scroll.add_component<ScrollView>();
  Object& viewport = UiWorld::element(scroll, "viewport", 50, 0, 300, 200);  // screen x 150..450
  Object& content = UiWorld::element(viewport, "content", 0, 0, 1000, 200);
  view.viewport = &viewport;
  view.content = &content;
  UiWorld::image(content, "inside", 10, 10, 100, 100);
  UiWorld::image(content, "across", 250, 10, 100, 100, {0.0f, 1.0f, 0.0f, 1.0f});  // screen x 400..500
  Object& gone = UiWorld::image(content, "beyond", 600, 10, 100, 100).object();
  UiWorld::text(gone, "child of beyond", -580, 0, 100, 40);  // back inside the viewport
  UiWorld::image(canvas, "after", 0, 0, 50, 50);

  const auto& commands = paint();
  ASSERT_EQ(commands.size(), 4u);  // inside, across, the text under beyond, after
  const Rect viewport_rect{150, 100, 300, 200};
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(commands[static_cast<std::size_t>(i)].clip.has_value()) << i;
    EXPECT_TRUE(same_rect(commands[static_cast<std::size_t>(i)].clip, viewport_rect)) << i;
  }
  EXPECT_EQ(commands[2].text, "child of beyond");
  EXPECT_FALSE(commands[3].clip.has_value());  // outside the scroll view nothing is clipped

  ui_.world().destroy(gone);  // no text left, so no fonts are needed for the pixels
  ui_.frames(1);
  const PixelImage px = pixels();
  auto green = [&](int x, int y) { return px.at(x, px.height - 1 - y).g == 255; };
  EXPECT_TRUE(green(420, 50 + 100));
  EXPECT_FALSE(green(460, 50 + 100));  // past the viewport's right edge
}

}  // namespace
}  // namespace eng
