/*
 * Holds the behaviour behind the widgets: presses and value changes run the bindings, and scroll
 * views move their content's layout, by drag while held and by inertia afterwards.
 */
#include "engine/ui/widgets.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_layout.h"

namespace eng {

bool Button::press() {
  if (!interactable || !is_active_and_enabled()) return false;
  invoke_all(on_click);
  return true;
}

std::string Button::label() const {
  if (auto* text = object().get_component_in_children<Text>(true)) return text->text;
  return {};
}

float Slider::clamp(float value) const {
  // The bounds are sorted first because std::clamp needs them in order, and a slider may run from
  // a high min_value to a low max_value.
  float v = std::clamp(value, std::min(min_value, max_value), std::max(min_value, max_value));
  if (whole_numbers) v = std::round(v);
  return v;
}

void Slider::set_value(float value) {
  const float v = clamp(value);
  // Stops bindings that set the same value again from calling each other endlessly.
  if (v == value_) return;
  value_ = v;
  invoke_all(on_value_changed, Argument{v});
}

void Slider::set_value_silently(float value) { value_ = clamp(value); }

float Slider::normalized_value() const {
  if (max_value == min_value) return 0.0f;
  return (value_ - min_value) / (max_value - min_value);
}

void ScrollView::drag(glm::vec2 delta) {
  Object* moved = content.get();
  if (!moved) return;
  auto* layout = moved->get_component<RectLayout>();
  if (!layout) return;
  if (!horizontal) delta.x = 0.0f;
  if (!vertical) delta.y = 0.0f;
  layout->position += delta;
  const float dt = time().unscaled_delta_time;
  // A frame of zero length keeps the earlier velocity instead of dividing by zero.
  if (dt > 0.0f) velocity = delta / dt;
}

void ScrollView::update() {
  if (dragging || !inertia) return;
  Object* moved = content.get();
  if (!moved) return;
  auto* layout = moved->get_component<RectLayout>();
  if (!layout) return;
  const float dt = time().unscaled_delta_time;
  // The rate is what remains after one second, whatever the frame rate: at 0.135, 1000 pixels per
  // second fall to 135.
  velocity *= std::pow(deceleration_rate, dt);
  if (glm::length(velocity) < 1.0f) velocity = glm::vec2(0.0f);
  layout->position += velocity * dt;
}

}  // namespace eng
