#pragma once
// UI element data: text labels, images with a fill amount, buttons, sliders, scroll views and the
// canvas at the root of a panel. The renderer draws them; headless runs keep the same state.

#include <algorithm>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/ui/binding.h"
#include "engine/ui/gui.h"

namespace eng {

class Object;

class Canvas : public Component {
 public:
  std::string_view class_name() const override { return "Canvas"; }
  int sort_order = 0;  // higher draws on top
  // The D-pad and arrow keys move the menu focus among its buttons; off for a panel played over
  // (the HUD), whose keys belong to the game.
  bool navigable = true;
};

class Text : public Component {
 public:
  std::string_view class_name() const override { return "Text"; }
  std::string text;
  int font_size = 28;
  glm::vec4 colour{1.0f};
  TextAnchor alignment = TextAnchor::middle_center;
  bool bold = false;
};

enum class FillMethod { horizontal, vertical, radial };

class Image : public Component {
 public:
  std::string_view class_name() const override { return "Image"; }
  std::string sprite;  // name of the picture; empty draws a plain rectangle in colour
  glm::vec4 colour{1.0f};
  bool filled = false;  // draws only fill_amount of the picture, along fill_method
  // False for a picture the pointer passes through (controls drawn over the game that read the
  // touches themselves).
  bool raycast_target = true;
  FillMethod fill_method = FillMethod::horizontal;
  void set_fill_amount(float amount) { fill_amount_ = std::clamp(amount, 0.0f, 1.0f); }
  float fill_amount() const { return fill_amount_; }

 private:
  float fill_amount_ = 1.0f;
};

class Button : public Component {
 public:
  std::string_view class_name() const override { return "Button"; }
  bool interactable = true;
  // The back key (Escape, the gamepad's B, a phone's back button) presses it while nothing
  // covers it: a pop-up's close or back button.
  bool cancel = false;
  Bindings on_click;

  // Presses the button as a click would: nothing when it is not interactable or not active.
  bool press();
  // The text of the first label on or below the button, empty when it has none.
  std::string label() const;
};

class Slider : public Component {
 public:
  std::string_view class_name() const override { return "Slider"; }
  float min_value = 0.0f;
  float max_value = 1.0f;
  bool whole_numbers = false;
  bool interactable = true;
  Bindings on_value_changed;  // each gets the new value as its argument

  float value() const { return value_; }
  // Sets the value (clamped to the range); tells the bindings when it changed.
  void set_value(float value);
  // Sets the value without telling anyone, as content does when it builds the slider.
  void set_value_silently(float value);
  float normalized_value() const;
  void set_normalized_value(float t) { set_value(min_value + (max_value - min_value) * t); }

 private:
  float clamp(float value) const;
  float value_ = 0.0f;
};

class ScrollView : public Component {
 public:
  std::string_view class_name() const override { return "ScrollView"; }
  Handle<Object> content;   // the object moved by scrolling
  Handle<Object> viewport;  // the visible window
  bool horizontal = true;
  bool vertical = false;
  bool inertia = true;
  float deceleration_rate = 0.135f;
  glm::vec2 velocity{0.0f};
  bool dragging = false;

  void update() override;
  // Moves the content by a drag of delta reference pixels.
  void drag(glm::vec2 delta);
};

}  // namespace eng
