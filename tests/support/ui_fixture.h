#pragma once
// A small UI built by hand for the render and UI input tests: canvases and elements placed by
// their bottom-left corner in reference pixels, and a script whose operation records clicks.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/widgets.h"
#include "support/world_test_support.h"

namespace eng::test {

// Records the name each bound button or slider passes.
class Clicks : public Script<Clicks> {
 public:
  static constexpr std::string_view kClassName = "Clicks";
  static void bind_operations(OperationTable& ops) {
    ops.add("Click", &Clicks::click);
    ops.add("Slide", &Clicks::slide);
  }
  void click(const std::string& name) { names.push_back(name); }
  void slide(float value) { values.push_back(value); }
  std::vector<std::string> names;
  std::vector<float> values;
};

class UiWorld : public HeadlessWorld {
 public:
  UiWorld() { clicks_ = &world().create("Listener").add_component<Clicks>(); }

  Clicks& clicks() { return *clicks_; }

  // A top-level canvas filling the screen.
  Object& canvas(const std::string& name, int sort_order = 0) {
    Object& root = world().create(name);
    root.add_component<Canvas>().sort_order = sort_order;
    stretch_to_parent(root.add_component<RectLayout>());
    return root;
  }
  // An element whose bottom-left corner is at (x, y) of its parent's rectangle, w by h.
  static Object& element(Object& parent, const std::string& name, float x, float y, float w, float h) {
    Object& object = parent.add_child(name);
    auto& layout = object.add_component<RectLayout>();
    layout.anchor_min = layout.anchor_max = glm::vec2(0.0f);
    layout.pivot = glm::vec2(0.0f);
    layout.position = {x, y};
    layout.size = {w, h};
    return object;
  }
  static Image& image(Object& parent, const std::string& name, float x, float y, float w, float h,
                      glm::vec4 colour = {1.0f, 0.0f, 0.0f, 1.0f}) {
    auto& img = element(parent, name, x, y, w, h).add_component<Image>();
    img.colour = colour;
    return img;
  }
  static Text& text(Object& parent, const std::string& name, float x, float y, float w, float h) {
    auto& t = element(parent, name, x, y, w, h).add_component<Text>();
    t.text = name;
    return t;
  }
  // A button with an image, calling Click(name) when pressed.
  Button& button(Object& parent, const std::string& name, float x, float y, float w, float h) {
    Object& object = element(parent, name, x, y, w, h);
    object.add_component<Image>().colour = {0.2f, 0.3f, 0.4f, 1.0f};
    auto& b = object.add_component<Button>();
    b.on_click.push_back({Handle<Component>(clicks_), "Click", Argument{name}});
    return b;
  }

 private:
  Clicks* clicks_ = nullptr;
};

}  // namespace eng::test
