#include "engine/ui/menu_focus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/ui_walk.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/widgets.h"

namespace eng {

namespace {

// The control an element shows, when it is one that can be pressed.
Component* control_of(const Object& object) {
  if (auto* b = object.get_component<Button>(); b && b->is_active_and_enabled() && b->interactable) return b;
  if (auto* s = object.get_component<Slider>(); s && s->is_active_and_enabled() && s->interactable) return s;
  return nullptr;
}

// The top canvas an object is drawn on.
const Object* top_canvas(const Object& object) {
  const Object* top = nullptr;
  for (const Object* o = &object; o; o = o->parent()) {
    if (o->get_component<Canvas>()) top = o;
  }
  return top;
}

bool navigable(const Object* canvas_root) {
  const Canvas* canvas = canvas_root ? canvas_root->get_component<Canvas>() : nullptr;
  return canvas && canvas->navigable;
}

glm::vec2 unit(MenuFocus::Direction d) {
  switch (d) {
    case MenuFocus::Direction::up: return {0.0f, 1.0f};
    case MenuFocus::Direction::down: return {0.0f, -1.0f};
    case MenuFocus::Direction::left: return {-1.0f, 0.0f};
    case MenuFocus::Direction::right: return {1.0f, 0.0f};
  }
  return {};
}

}  // namespace

std::vector<MenuFocus::Candidate> MenuFocus::candidates() const {
  const Screen& screen = world_.screen();
  std::vector<Candidate> out;
  const Object* last_canvas = nullptr;
  int canvas_index = -1;
  for (const UiElement& e :
       collect_ui_elements(world_, static_cast<float>(screen.width), static_cast<float>(screen.height))) {
    const Object* canvas = top_canvas(*e.object);
    if (canvas != last_canvas) {
      last_canvas = canvas;
      ++canvas_index;
    }
    Component* control = control_of(*e.object);
    if (!control || !navigable(canvas)) continue;
    // Pressable where it is drawn: not under a pop-up, not scrolled out of its view.
    const glm::vec2 centre = e.rect.center();
    if (e.clip && !e.clip->contains(centre)) continue;
    if (ui_.target_at(centre) != control) continue;
    out.push_back({control, e.rect, canvas_index});
  }
  return out;
}

const MenuFocus::Candidate* MenuFocus::current(const std::vector<Candidate>& all) {
  if (all.empty()) return nullptr;
  auto find = [&all](const Component* control) {
    const auto it =
        std::find_if(all.begin(), all.end(), [control](const Candidate& c) { return c.control == control; });
    return it == all.end() ? nullptr : &*it;
  };
  if (const Candidate* c = find(focused_.get())) return c;
  // A closed pop-up gives the focus back to the control that had it before the pop-up opened.
  while (!earlier_.empty()) {
    const Candidate* c = find(earlier_.back().get());
    earlier_.pop_back();
    if (c) {
      focused_ = c->control;
      return c;
    }
  }
  // Covered by a pop-up: remembered for when the pop-up closes.
  if (focused_) earlier_.push_back(focused_);
  if (earlier_.size() > kRemembered) earlier_.erase(earlier_.begin());
  // The first control of the panel in front, in the order its builder made them.
  const int front = all.back().canvas;
  const auto first = std::find_if(all.begin(), all.end(), [front](const Candidate& c) { return c.canvas == front; });
  focused_ = first->control;
  return &*first;
}

bool MenuFocus::move(Direction direction) {
  const std::vector<Candidate> all = candidates();
  const bool was_shown = shown_ && shown();
  const Candidate* from = current(all);
  if (!from) return false;
  shown_ = true;
  if (!was_shown) return true;  // the first press shows where the focus is
  if (auto* slider = dynamic_cast<Slider*>(from->control);
      slider && (direction == Direction::left || direction == Direction::right)) {
    const float step = slider->whole_numbers ? 1.0f : (slider->max_value - slider->min_value) / 20.0f;
    slider->set_value(slider->value() + (direction == Direction::right ? step : -step));
    return true;
  }
  // The nearest control that way among those in line with this one (overlapping it sideways, as a
  // wide slider under a row of buttons does); when none is, the nearest with a sideways gap
  // counting twice as far.
  const glm::vec2 way = unit(direction);
  const glm::vec2 side{way.y, way.x};
  auto span = [side](const Rect& r) {
    const float a = glm::dot(glm::vec2(r.x, r.y), side);
    const float b = glm::dot(glm::vec2(r.x + r.width, r.y + r.height), side);
    return std::pair{std::min(a, b), std::max(a, b)};
  };
  const glm::vec2 origin = from->rect.center();
  const auto [from_lo, from_hi] = span(from->rect);
  const Candidate* best = nullptr;
  bool best_in_line = false;
  float best_cost = std::numeric_limits<float>::max();
  for (const Candidate& c : all) {
    if (c.control == from->control) continue;
    const float along = glm::dot(c.rect.center() - origin, way);
    if (along < 1.0f) continue;
    const auto [lo, hi] = span(c.rect);
    const float gap = std::max({0.0f, lo - from_hi, from_lo - hi});
    const bool in_line = gap <= 0.0f;
    const float across = std::abs(glm::dot(c.rect.center() - origin, side));
    const float cost = in_line ? along + 0.01f * across : along + 2.0f * gap;
    if ((in_line && !best_in_line) || (in_line == best_in_line && cost < best_cost)) {
      best_cost = cost;
      best = &c;
      best_in_line = in_line;
    }
  }
  if (best) focused_ = best->control;
  return true;
}

bool MenuFocus::accept() {
  const std::vector<Candidate> all = candidates();
  const bool was_shown = shown_ && shown();
  const Candidate* at = current(all);
  if (!at) return false;
  shown_ = true;
  if (!was_shown) return true;  // a press with no focus on screen shows it first
  if (auto* button = dynamic_cast<Button*>(at->control)) button->press();
  return true;
}

bool MenuFocus::back() {
  const Screen& screen = world_.screen();
  const std::vector<UiElement> elements =
      collect_ui_elements(world_, static_cast<float>(screen.width), static_cast<float>(screen.height));
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    auto* button = it->object->get_component<Button>();
    if (!button || !button->cancel || control_of(*it->object) != button) continue;
    if (ui_.target_at(it->rect.center()) != button) continue;
    button->press();
    return true;
  }
  return false;
}

std::optional<Rect> MenuFocus::reachable_rect(const Component& control) const {
  const Screen& screen = world_.screen();
  for (const UiElement& e :
       collect_ui_elements(world_, static_cast<float>(screen.width), static_cast<float>(screen.height))) {
    if (e.object != &control.object()) continue;
    const glm::vec2 centre = e.rect.center();
    if (!navigable(top_canvas(*e.object)) || (e.clip && !e.clip->contains(centre))) return std::nullopt;
    if (ui_.target_at(centre) != &control) return std::nullopt;
    return e.rect;
  }
  return std::nullopt;
}

Component* MenuFocus::shown() const {
  Component* focused = focused_.get();
  return shown_ && focused && reachable_rect(*focused) ? focused : nullptr;
}

Rect MenuFocus::shown_rect() const {
  Component* focused = focused_.get();
  if (!shown_ || !focused) return {};
  return reachable_rect(*focused).value_or(Rect{});
}

}  // namespace eng
