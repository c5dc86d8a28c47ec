// RectLayout: element rectangles against the 1280x720 reference screen (centred, anchored to a
// corner, stretched, nested through parents) and the same rectangles on screens of other sizes.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_layout.h"
#include "support/world_test_support.h"

namespace eng {
namespace {

using test::HeadlessWorld;

// How one element sits in its parent. The anchors are fractions of the parent's rectangle measured
// from its lower-left corner, and size is added to the span between them. The pivot is the
// fraction of the element's own rectangle that lands on the anchor point plus position. A default
// placement is therefore a 100 by 100 box centred in its parent.
struct Placement {
  glm::vec2 anchor_min{0.5f};
  glm::vec2 anchor_max{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 position{0.0f};
  // With equal anchors this is the plain size. With anchors apart it widens or narrows the span:
  // -40 across the 1280 screen gives 1240.
  glm::vec2 size{100.0f};
};

// Anchors at opposite corners with no extra size, so the element takes exactly its parent's
// rectangle.
const Placement kStretched{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}};

// Compares position and size separately, so one failing case reports every component that is off.
// The tolerance is absolute, in pixels, and absorbs float rounding in the anchor and scale
// arithmetic.
void expect_rect(const Rect& actual, const Rect& expected, const std::string& what) {
  constexpr float kTolerance = 1e-3f;
  EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
  EXPECT_NEAR(actual.width, expected.width, kTolerance) << what;
  EXPECT_NEAR(actual.height, expected.height, kTolerance) << what;
}

// Builds a chain of nested objects, outermost first; an empty placement is an object without layout.
RectLayout& build_chain(World& world, const std::vector<std::optional<Placement>>& chain) {
  // A null parent makes the first object a root, placed against the screen.
  Object* parent = nullptr;
  RectLayout* last = nullptr;
  for (const auto& placement : chain) {
    Object& object = world.create("element", parent);
    if (placement) {
      RectLayout& layout = object.add_component<RectLayout>();
      layout.anchor_min = placement->anchor_min;
      layout.anchor_max = placement->anchor_max;
      layout.pivot = placement->pivot;
      layout.position = placement->position;
      layout.size = placement->size;
      // The result is the innermost object that has a layout, so the chain must hold at least one
      // placement.
      last = &layout;
    }
    // An object without layout still becomes the parent, so the next layout has to look past it
    // for its rectangle.
    parent = &object;
  }
  return *last;
}

// The chain runs from the outermost object to the one measured, and expected is that last layout's
// rectangle as x, y, width, height.
struct RectCase {
  // Also becomes the test's name suffix, so it must be unique in its suite and use only letters,
  // digits and underscores.
  const char* name;
  std::vector<std::optional<Placement>> chain;
  Rect expected;
};

class RectLayoutTest : public ::testing::TestWithParam<RectCase> {};

TEST_P(RectLayoutTest, RectInReferencePixels) {
  HeadlessWorld w;
  const RectLayout& layout = build_chain(w.world(), GetParam().chain);
  expect_rect(layout.rect(), GetParam().expected, GetParam().name);
}

// Centred on the screen: 640 - 200 = 440 and 360 - 150 = 210, which puts its right edge at 840 and
// its top at 510. The nested cases start from these edges.
const Placement kPanel{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 300.0f}};  // 440,210

// NestedInACentredPanel hangs from the panel's upper-left corner (440, 510): x is 440 + 10 = 450,
// and y is 510 - 10 less the height of 50, again 450. In ThreeLevels the middle object is the
// upper half of the screen, and the last one takes its right quarter, from 0.75 * 1280 = 960.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectLayoutTest,
    ::testing::Values(
        RectCase{"CentredDefault", {Placement{}}, {590, 310, 100, 100}},
        RectCase{"CentredWithOffset",
                 {Placement{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -20}, {200, 80}}},
                 {570, 300, 200, 80}},
        RectCase{"PivotAtLowerLeft",
                 {Placement{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {200, 80}}},
                 {640, 360, 200, 80}},
        RectCase{"UpperRightCorner", {Placement{{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 50}}}, {1070, 660, 200, 50}},
        RectCase{"LowerLeftCorner", {Placement{{0, 0}, {0, 0}, {0, 0}, {20, 20}, {150, 150}}}, {20, 20, 150, 150}},
        RectCase{"StretchedFull", {kStretched}, {0, 0, 1280, 720}},
        RectCase{
            "StretchedWithMargins", {Placement{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}}}, {20, 10, 1240, 700}},
        RectCase{
            "StretchedAlongTheBottom", {Placement{{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 60}}}, {0, 10, 1280, 60}},
        RectCase{"NestedInACentredPanel",
                 {kPanel, Placement{{0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 50}}},
                 {450, 450, 100, 50}},
        RectCase{"StretchedInsideAPanelWithMargins",
                 {kPanel, Placement{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}}},
                 {450, 220, 380, 280}},
        RectCase{"ThreeLevels",
                 {kStretched, Placement{{0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
                  Placement{{0.75f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}},
                 {960, 360, 320, 360}},
        RectCase{"ParentWithoutLayoutIsSkipped", {kPanel, std::nullopt, kStretched}, {440, 210, 400, 300}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RectLayoutHelpersTest, StretchToParentFillsTheParent) {
  HeadlessWorld w;
  RectLayout& panel = build_chain(w.world(), {kPanel});
  RectLayout& fill = w.world().create("fill", &panel.object()).add_component<RectLayout>();
  // Without a reset this offset would shift the result by 33 and 44. The odd pivot makes no
  // difference once the element is exactly as large as its parent.
  fill.position = {33, 44};
  fill.pivot = {0, 1};
  stretch_to_parent(fill);
  expect_rect(fill.rect(), {440, 210, 400, 300}, "stretched");
}

// All four edges count as inside: the far corner is 10 + 100 = 110 and 20 + 50 = 70, and a tenth
// of a pixel beyond an edge is outside.
TEST(RectLayoutHelpersTest, RectContainsItsEdgesAndKnowsItsCentre) {
  const Rect r{10, 20, 100, 50};
  EXPECT_TRUE(r.contains({10, 20}));
  EXPECT_TRUE(r.contains({110, 70}));
  EXPECT_TRUE(r.contains({60, 45}));
  EXPECT_FALSE(r.contains({9.9f, 45}));
  EXPECT_FALSE(r.contains({60, 70.1f}));
  EXPECT_EQ(r.center(), glm::vec2(60, 45));
}

// One root element measured in the pixels of a given screen, where the scale is screen_height /
// 720.
struct ScreenCase {
  const char* name;
  Placement placement;
  float screen_width;
  float screen_height;
  Rect expected;
};

class ScreenRectTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenRectTest, ScalesWithTheScreenHeight) {
  const ScreenCase& c = GetParam();
  HeadlessWorld w;
  const RectLayout& layout = build_chain(w.world(), {c.placement});
  expect_rect(layout.screen_rect(c.screen_width, c.screen_height), c.expected, c.name);
}

// On the 2340x1080 phone the scale is 1.5, so the canvas is 2340 / 1.5 = 1560 reference pixels
// wide. The centred box starts at (780 - 50) * 1.5 = 1095, and the corner button at (1560 - 10 -
// 200) * 1.5 = 2025.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenRectTest,
    ::testing::Values(
        ScreenCase{"ReferenceScreen", Placement{}, 1280, 720, {590, 310, 100, 100}},
        ScreenCase{"FullHd", Placement{}, 1920, 1080, {885, 465, 150, 150}},
        ScreenCase{"HalfSize", Placement{}, 640, 360, {295, 155, 50, 50}},
        ScreenCase{
            "FullHdCorner", Placement{{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 50}}, 1920, 1080, {1605, 990, 300, 75}},
        ScreenCase{"FullHdStretched", kStretched, 1920, 1080, {0, 0, 1920, 1080}},
        // A wider phone: the height still decides the scale and a centred element
        // stays in the middle of the screen.
        ScreenCase{"WidePhoneCentred", Placement{}, 2340, 1080, {1095, 465, 150, 150}},
        // The canvas widens with the screen: a corner button stays at the screen's
        // corner and a stretched backdrop covers the whole screen.
        ScreenCase{"WidePhoneCorner",
                   Placement{{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 50}},
                   2340,
                   1080,
                   {2025, 990, 300, 75}},
        ScreenCase{"WidePhoneStretched", kStretched, 2340, 1080, {0, 0, 2340, 1080}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace eng
