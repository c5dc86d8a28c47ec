#pragma once
// Builders for panels and their elements, so menu templates read like data:
//
//   auto& panel = make_panel(world, {.name = "MainMenu", .tag = "MainMenu"});
//   make_text(panel, {.name = "totalCash", .text = "0", .anchor = {0.9f, 0.92f}});
//   make_button(panel, {.name = "playbtn", .label = "PLAY", .target = listener, .on_click = "playbtn"});
//
// Positions are in pixels of the 1280×720 reference, relative to the anchor point in the parent.

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/operations.h"
#include "engine/ui/gui.h"

namespace eng {
class Object;
class World;
class Text;
class Image;
class Button;
class Slider;
}  // namespace eng

namespace content {

struct PanelDef {
  std::string name = {};                       // the template's name; the copy adds "(Clone)"
  std::string tag = {};                        // the panel root tag, empty for none
  int sort_order = 10;                         // higher draws on top
  glm::vec4 backdrop{0.0f, 0.0f, 0.0f, 0.0f};  // a full-screen colour under the panel; clear by default
};

struct ElementDef {
  std::string name = {};
  glm::vec2 anchor{0.5f, 0.5f};
  glm::vec2 position{0.0f, 0.0f};
  glm::vec2 size{200.0f, 60.0f};
};

struct TextDef {
  std::string name = {};
  std::string text = {};
  glm::vec2 anchor{0.5f, 0.5f};
  glm::vec2 position{0.0f, 0.0f};
  glm::vec2 size{400.0f, 50.0f};
  int font_size = 28;
  glm::vec4 colour{1.0f};
  eng::TextAnchor alignment = eng::TextAnchor::middle_center;
};

struct ImageDef {
  std::string name = {};
  std::string sprite = {};
  glm::vec2 anchor{0.5f, 0.5f};
  glm::vec2 position{0.0f, 0.0f};
  glm::vec2 size{200.0f, 200.0f};
  glm::vec4 colour{1.0f};
  bool filled = false;
  float fill_amount = 1.0f;
};

struct ButtonDef {
  std::string name = {};  // after the operation it calls, plus its argument: "SelectLevel3"
  std::string label = {};
  glm::vec2 anchor{0.5f, 0.5f};
  glm::vec2 position{0.0f, 0.0f};
  glm::vec2 size{260.0f, 70.0f};
  eng::Handle<eng::Component> target;
  std::string on_click = {};
  eng::Argument argument;
  glm::vec4 colour{0.16f, 0.2f, 0.26f, 0.95f};
  int font_size = 28;
  bool cancel = false;  // the back key presses it: the panel's close or back button
};

struct SliderDef {
  std::string name = {};
  glm::vec2 anchor{0.5f, 0.5f};
  glm::vec2 position{0.0f, 0.0f};
  glm::vec2 size{400.0f, 30.0f};
  float min_value = 0.0f;
  float max_value = 1.0f;
  float value = 1.0f;
  eng::Handle<eng::Component> target;
  std::string on_value_changed = {};
};

// A panel root: canvas, full-screen layout, optional backdrop, its tag.
eng::Object& make_panel(eng::World& world, const PanelDef& def);
// An empty element with a layout, to group others.
eng::Object& make_group(eng::Object& parent, const ElementDef& def);
eng::Text& make_text(eng::Object& parent, const TextDef& def);
eng::Image& make_image(eng::Object& parent, const ImageDef& def);
eng::Button& make_button(eng::Object& parent, const ButtonDef& def);
eng::Slider& make_slider(eng::Object& parent, const SliderDef& def);

}  // namespace content
