#pragma once
// How the player likes the controls: look speeds per device, inverted look, the view's width,
// aim assist, the move stick's kind, vibration, the size of the on-screen controls and where each
// sits. The app fills it from the saved settings (a world service); the player's components read
// it every frame, so a change takes effect at once.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace eng {
class World;
}

namespace kit {

// Where an on-screen control sits: the offset of its centre from its anchor (a corner of the
// screen), in pixels of the 720-high reference canvas, its diameter (or, for the look area,
// unused) and how opaque it is drawn.
struct TouchPlace {
  glm::vec2 position{0.0f};
  float size = 100.0f;
  float opacity = 0.5f;
  bool operator==(const TouchPlace&) const = default;
};

struct TouchControlDef {
  std::string_view name;    // the UI object's name
  std::string_view sprite;  // its icon
  glm::vec2 anchor;         // (0, 0) the bottom left corner, (1, 0) the bottom right
  TouchPlace place;         // out of the box
};

// A control's place as text, "X Y SIZE OPACITY" (how the settings keep it), and back; false for
// text that is not four numbers in range.
std::string place_text(const TouchPlace& place);
bool parse_place(std::string_view text, TouchPlace& place);

// Every on-screen control but the look area, in drawing order.
const std::vector<TouchControlDef>& touch_control_defs();
const TouchControlDef* touch_control_def(std::string_view name);

struct ControlSettings {
  float touch_sensitivity = 1.0f;  // multiplies each device's look speed
  float mouse_sensitivity = 1.0f;
  float pad_sensitivity = 1.0f;
  bool invert_y = false;
  float field_of_view = 60.0f;  // vertical, degrees
  bool aim_assist = true;
  float aim_assist_strength = 0.5f;  // 0 to 1: how much turning slows over a target
  bool floating_stick = true;        // the stick's centre is where the thumb lands
  bool vibration = true;
  float ui_scale = 1.0f;  // multiplies the on-screen controls' sizes
  float look_opacity = 0.0f;
  std::map<std::string, TouchPlace, std::less<>> places;  // moved controls; the rest sit as defined

  // Where a control sits now: its moved place, else its default.
  TouchPlace place_of(const TouchControlDef& def) const;
};

// The world's control settings, or the defaults when none are provided.
const ControlSettings& control_settings(const eng::World& world);

}  // namespace kit
