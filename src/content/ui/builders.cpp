/*
 * Turns the plain definition structs into interface objects. Each builder creates an object, gives
 * it a layout, adds its widget components and copies the definition's values into them. Panels are
 * created at the world's top level and stretched to fill, while the other elements become children
 * of the given parent and are placed from a single anchor point.
 */
#include "content/ui/builders.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/widgets.h"

namespace content {

namespace {
// Minimum and maximum anchor are the same point, so the element keeps its own size and does not
// span a part of its parent.
eng::RectLayout& place(eng::Object& object, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  auto& layout = object.add_component<eng::RectLayout>();
  layout.anchor_min = layout.anchor_max = anchor;
  layout.position = position;
  layout.size = size;
  return layout;
}
}  // namespace

eng::Object& make_panel(eng::World& world, const PanelDef& def) {
  eng::Object& root = world.create(def.name);
  root.set_tag(def.tag);
  root.add_component<eng::Canvas>().sort_order = def.sort_order;
  eng::stretch_to_parent(root.add_component<eng::RectLayout>());
  // A backdrop with zero alpha, the default, adds no Image at all.
  if (def.backdrop.a > 0.0f) root.add_component<eng::Image>().colour = def.backdrop;
  return root;
}

eng::Object& make_group(eng::Object& parent, const ElementDef& def) {
  eng::Object& group = parent.add_child(def.name);
  place(group, def.anchor, def.position, def.size);
  return group;
}

eng::Text& make_text(eng::Object& parent, const TextDef& def) {
  eng::Object& object = parent.add_child(def.name);
  place(object, def.anchor, def.position, def.size);
  auto& text = object.add_component<eng::Text>();
  text.text = def.text;
  text.font_size = def.font_size;
  text.colour = def.colour;
  text.alignment = def.alignment;
  return text;
}

eng::Image& make_image(eng::Object& parent, const ImageDef& def) {
  eng::Object& object = parent.add_child(def.name);
  place(object, def.anchor, def.position, def.size);
  auto& image = object.add_component<eng::Image>();
  image.sprite = def.sprite;
  image.colour = def.colour;
  image.filled = def.filled;
  image.set_fill_amount(def.fill_amount);
  return image;
}

// The button's object carries its own background Image, and the caption is a separate child named
// "Label".
eng::Button& make_button(eng::Object& parent, const ButtonDef& def) {
  eng::Object& object = parent.add_child(def.name);
  place(object, def.anchor, def.position, def.size);
  object.add_component<eng::Image>().colour = def.colour;
  auto& button = object.add_component<eng::Button>();
  button.cancel = def.cancel;
  // With an empty on_click no call is attached, so the caller can add its own to the returned
  // button.
  if (!def.on_click.empty()) button.on_click.push_back({def.target, def.on_click, def.argument});
  if (!def.label.empty()) {
    // The label takes the button's size in place of TextDef's 400x50, and the default anchor and
    // position centre it on the button.
    make_text(object, {.name = "Label", .text = def.label, .size = def.size, .font_size = def.font_size});
  }
  return button;
}

eng::Slider& make_slider(eng::Object& parent, const SliderDef& def) {
  eng::Object& object = parent.add_child(def.name);
  place(object, def.anchor, def.position, def.size);
  object.add_component<eng::Image>().colour = {0.2f, 0.22f, 0.25f, 1.0f};
  auto& slider = object.add_component<eng::Slider>();
  slider.min_value = def.min_value;
  slider.max_value = def.max_value;
  slider.set_value_silently(def.value);
  // Attached after the starting value is set, so building the slider cannot call the target's
  // operation.
  if (!def.on_value_changed.empty()) slider.on_value_changed.push_back({def.target, def.on_value_changed, {}});
  return slider;
}

}  // namespace content
