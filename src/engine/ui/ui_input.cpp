/*
 * Turns pointer events into button presses, slider values and scroll drags. A pointer going down
 * is hit-tested against the world's elements, and what it reaches is stored as a Press under the
 * pointer's id. Moves, release and cancel work from that record and do not choose a new control,
 * so a pointer without a record is ignored. Release runs the hit test again only to confirm that
 * the button is still under the pointer.
 */
#include "engine/ui/ui_input.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/ui_walk.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/widgets.h"

namespace eng {

namespace {

bool usable(const Component* c) { return c && c->is_active_and_enabled(); }

// A button or slider that is switched off for the pointer, on this object or above it.
bool inside_disabled_control(const Object& object) {
  // The whole chain of parents counts: a switched-off button high up disables even an enabled
  // slider below it.
  for (const Object* o = &object; o; o = o->parent()) {
    if (auto* b = o->get_component<Button>(); usable(b) && !b->interactable) return true;
    if (auto* s = o->get_component<Slider>(); usable(s) && !s->interactable) return true;
  }
  return false;
}

bool takes_pointer(const Object& object) {
  // A control takes the pointer by itself, without needing an image on its object.
  if (usable(object.get_component<Button>()) || usable(object.get_component<Slider>()) ||
      usable(object.get_component<ScrollView>())) {
    return true;
  }
  auto* image = object.get_component<Image>();
  return usable(image) && image->raycast_target && image->colour.a > 0.0f;
}

// The nearest control on the object or above it.
Component* control_for(const Object& object) {
  for (const Object* o = &object; o; o = o->parent()) {
    if (auto* b = o->get_component<Button>(); usable(b)) return b;
    if (auto* s = o->get_component<Slider>(); usable(s)) return s;
    if (auto* v = o->get_component<ScrollView>(); usable(v)) return v;
  }
  return nullptr;
}

ScrollView* scroll_above(const Object& object) {
  for (const Object* o = object.parent(); o; o = o->parent()) {
    if (auto* v = o->get_component<ScrollView>(); usable(v)) return v;
  }
  return nullptr;
}

}  // namespace

float UiInput::screen_scale() const { return static_cast<float>(world_.screen().height) / kReferenceHeight; }

UiInput::Hit UiInput::hit_test(glm::vec2 position) const {
  const auto& screen = world_.screen();
  // The elements are in drawing order, so the reversed walk meets the topmost first.
  const std::vector<UiElement> elements =
      collect_ui_elements(world_, static_cast<float>(screen.width), static_cast<float>(screen.height));
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    if (!it->rect.contains(position) || (it->clip && !it->clip->contains(position))) continue;
    const Object& object = *it->object;
    if (inside_disabled_control(object) || !takes_pointer(object)) continue;
    return {true, control_for(object)};  // no control: a plain image that blocks the pointer
  }
  return {};
}

void UiInput::slide(Slider& slider, glm::vec2 position) const {
  auto* layout = slider.object().get_component<RectLayout>();
  if (!layout) return;
  const auto& screen = world_.screen();
  const Rect r = layout->screen_rect(static_cast<float>(screen.width), static_cast<float>(screen.height));
  if (r.width <= 0.0f) return;
  // With r.x 200 and width 400, a pointer at 300 gives 0.25; beyond either end the clamp holds it
  // at 0 or 1.
  slider.set_normalized_value(std::clamp((position.x - r.x) / r.width, 0.0f, 1.0f));
}

void UiInput::pointer_down(int pointer, glm::vec2 position) {
  // A press whose release never arrived must not survive into this one.
  presses_.erase(pointer);
  const Hit hit = hit_test(position);
  if (!hit.on_ui) return;
  Component* target = hit.control;
  Press press{{}, {}, {}, position, position};
  if (auto* button = dynamic_cast<Button*>(target)) {
    press.button = button;
    // Remembered so that pointer_move can hand the press over to the scroll view.
    press.scroll = scroll_above(button->object());
  } else if (auto* slider = dynamic_cast<Slider*>(target)) {
    press.slider = slider;
    slide(*slider, position);
  } else if (auto* view = dynamic_cast<ScrollView*>(target)) {
    press.scroll = view;
    view->dragging = true;
    view->velocity = glm::vec2(0.0f);
  }
  // Stored even when no control was hit, so captured() also holds over a plain image.
  presses_[pointer] = press;
}

void UiInput::pointer_move(int pointer, glm::vec2 position) {
  auto it = presses_.find(pointer);
  if (it == presses_.end()) return;
  Press& press = it->second;
  const glm::vec2 from = press.last;
  press.last = position;
  if (Slider* slider = press.slider.get()) {
    slide(*slider, position);
    return;
  }
  ScrollView* view = press.scroll.get();
  if (!view) return;
  if (press.button) {
    // On a 1080-high screen the scale is 1.5, so the drag starts after 18 pixels.
    if (glm::length(position - press.start) < kDragThreshold * screen_scale()) return;
    // The press becomes a drag of the scroll view around the button; the button is not clicked.
    press.button.reset();
    view->dragging = true;
    view->velocity = glm::vec2(0.0f);
    // Measured from the start, not the last position, so the content catches up with the distance
    // waited out.
    view->drag((position - press.start) / screen_scale());
    return;
  }
  view->drag((position - from) / screen_scale());
}

void UiInput::pointer_up(int pointer, glm::vec2 position) {
  auto it = presses_.find(pointer);
  if (it == presses_.end()) return;
  // Copied and erased before press(), so bindings that ask about this pointer find it released.
  const Press press = it->second;
  presses_.erase(it);
  if (Button* button = press.button.get()) {
    if (target_at(position) == button) button->press();
    return;
  }
  if (Slider* slider = press.slider.get()) {
    slide(*slider, position);
    return;
  }
  if (ScrollView* view = press.scroll.get()) view->dragging = false;
}

void UiInput::pointer_cancel(int pointer) {
  auto it = presses_.find(pointer);
  if (it == presses_.end()) return;
  // While the button is still set no drag has begun, so the flag is not this pointer's to clear.
  if (ScrollView* view = it->second.scroll.get(); view && !it->second.button) view->dragging = false;
  presses_.erase(it);
}

}  // namespace eng
