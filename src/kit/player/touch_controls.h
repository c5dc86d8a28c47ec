#pragma once
// On-screen controls for phones in landscape, drawn over the HUD as UI objects and laid out like
// the rest of the UI (scaled by the screen's height, anchored to the widened canvas's corners,
// kept inside the display's safe area):
//   MoveStick           the left thumb: floating (its centre is where the thumb lands on the
//                       left half) or fixed, as the settings say; MoveStickKnob shows the push
//   LookArea            the right half: a finger dragged there turns the view
//   FireButton          fires while held, and turns the view while dragged
//   AimButton           toggles aiming
//   ReloadButton, JumpButton, CrouchButton, GrenadeButton, SwitchWeaponButton
// Each finger belongs to the first control it lands on until it lifts, so moving, looking and
// firing go together. A finger that lands on a HUD button is the button's (eng::Touch::on_ui).

#include <map>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/rect_layout.h"
#include "kit/player/player_input.h"

namespace eng {
class Input;
class Object;
struct Screen;
}  // namespace eng

namespace kit {

struct ControlSettings;

// Builds the controls under parent (a group that fills the screen) and returns their root, named
// root_name ("TouchControls" for the ones that play).
eng::Object& build_touch_controls(eng::Object& parent, std::string root_name = "TouchControls");
// Moves, sizes and tints the built controls as the settings say.
void apply_touch_layout(eng::Object& root, const ControlSettings& settings, const eng::Screen& screen);

class TouchControls : public eng::Component {
 public:
  std::string_view class_name() const override { return "TouchControls"; }

  // Adds what the touches of this frame ask for.
  void add_to(PlayerInput& input, const eng::Input& devices);

  float look_degrees_per_pixel = 0.25f;  // per pixel of the 720-high reference
  bool aiming() const { return aiming_; }

 private:
  enum class Role { none, stick, look, fire, aim, reload, jump, crouch, grenade, switch_weapon };
  eng::Object* root();
  // The control under a finger that just landed at p (screen pixels).
  Role role_at(glm::vec2 p, const eng::Screen& screen);
  void show_stick(glm::vec2 centre, glm::vec2 knob, const eng::Screen& screen);

  eng::Handle<eng::Object> root_;
  std::map<int, Role> fingers_;
  int stick_finger_ = -1;
  glm::vec2 stick_origin_{0.0f};  // screen pixels
  bool aiming_ = false;
};

}  // namespace kit
