/*
 * Builds the on-screen controls, keeps them laid out to the settings, and turns each frame's
 * touches into player input. add_to drives the play: it applies the layout, asks role_at what a
 * landing finger has hit, and stores that role in fingers_ until the finger lifts. The layout has
 * to come before the hit tests, because these read the controls' rectangles. show_stick then moves
 * the drawn stick and knob for the finger that holds them.
 */
#include "kit/player/touch_controls.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/widgets.h"
#include "kit/player/control_settings.h"

namespace kit {

namespace {

// TouchControls::root() looks the controls up by this name, so a set built under another name is
// not the one that answers touches.
constexpr std::string_view kRoot = "TouchControls";
constexpr std::string_view kKnob = "MoveStickKnob";
constexpr std::string_view kLookArea = "LookArea";
// The stick's knob travels this fraction of the stick's radius.
constexpr float kKnobSize = 0.42f;

eng::Rect screen_rect_of(const eng::Object& object, const eng::Screen& screen) {
  const auto* layout = object.get_component<eng::RectLayout>();
  if (!layout) return {};
  return layout->screen_rect(static_cast<float>(screen.width), static_cast<float>(screen.height));
}

}  // namespace

eng::Object& build_touch_controls(eng::Object& parent, std::string root_name) {
  eng::Object& root = parent.add_child(std::move(root_name));
  eng::stretch_to_parent(root.add_component<eng::RectLayout>());

  // The look area first, so the buttons draw over it.
  eng::Object& look = root.add_child(std::string(kLookArea));
  auto& look_layout = look.add_component<eng::RectLayout>();
  // Covers the right half of the screen up to four fifths of its height, the same height that
  // limits the floating stick in role_at.
  look_layout.anchor_min = {0.5f, 0.0f};
  look_layout.anchor_max = {1.0f, 0.8f};
  look_layout.size = {0.0f, 0.0f};
  auto& look_image = look.add_component<eng::Image>();
  look_image.colour = {1.0f, 1.0f, 1.0f, 0.0f};
  look_image.raycast_target = false;

  for (const TouchControlDef& def : touch_control_defs()) {
    eng::Object& control = root.add_child(std::string(def.name));
    auto& layout = control.add_component<eng::RectLayout>();
    // With both anchors on one point the control does not stretch, and its position is an offset
    // from that point.
    layout.anchor_min = layout.anchor_max = def.anchor;
    auto& image = control.add_component<eng::Image>();
    image.sprite = std::string(def.sprite);
    image.raycast_target = false;
    if (def.name == "MoveStick") {
      eng::Object& knob = control.add_child(std::string(kKnob));
      auto& knob_layout = knob.add_component<eng::RectLayout>();
      knob_layout.size = glm::vec2(def.place.size * kKnobSize);
      auto& knob_image = knob.add_component<eng::Image>();
      knob_image.sprite = "touch_knob";
      knob_image.raycast_target = false;
    }
  }
  return root;
}

// Works on a canvas of fixed height whose width follows the screen's shape: with a reference
// height of 720, a 2400 by 1080 screen has a scale of 1.5 and a canvas 1600 wide. Safe insets are
// in screen pixels and are divided by the scale.
void apply_touch_layout(eng::Object& root, const ControlSettings& settings, const eng::Screen& screen) {
  const float scale = static_cast<float>(std::max(screen.height, 1)) / eng::kReferenceHeight;
  const float canvas_w = static_cast<float>(screen.width) / scale;
  const auto& insets = screen.safe_insets;
  for (const TouchControlDef& def : touch_control_defs()) {
    eng::Object* control = root.child(def.name);
    if (!control) continue;
    const TouchPlace place = settings.place_of(def);
    // A size of 120 at a ui_scale of 1.5 gives 180, while 300 would give 450 and is held at 400.
    const float size = std::clamp(place.size * settings.ui_scale, 40.0f, 400.0f);
    glm::vec2 centre = def.anchor * glm::vec2(canvas_w, eng::kReferenceHeight) + place.position;
    // Inside the safe area, whole: a control under a cut-out or off the edge cannot be touched.
    const float half = size * 0.5f;
    const float min_x = insets.left / scale + half;
    const float max_x = canvas_w - insets.right / scale - half;
    const float min_y = insets.bottom / scale + half;
    const float max_y = eng::kReferenceHeight - insets.top / scale - half;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. Where the safe area is narrower than the control, the control sits against the
    // left inset.
    centre.x = std::clamp(centre.x, min_x, std::max(min_x, max_x));
    centre.y = std::clamp(centre.y, min_y, std::max(min_y, max_y));
    auto* layout = control->get_component<eng::RectLayout>();
    // Back from a place on the canvas to an offset from the anchor, which is what the layout
    // stores.
    layout->position = centre - def.anchor * glm::vec2(canvas_w, eng::kReferenceHeight);
    layout->size = glm::vec2(size);
    if (auto* image = control->get_component<eng::Image>()) image->colour.a = std::clamp(place.opacity, 0.0f, 1.0f);
    if (eng::Object* knob = control->child(kKnob)) {
      knob->get_component<eng::RectLayout>()->size = glm::vec2(size * kKnobSize);
      // The knob is drawn stronger than its stick: an opacity of 0.5 gives 0.8, and 0.7 is already
      // capped at 1.
      if (auto* image = knob->get_component<eng::Image>())
        image->colour.a = std::clamp(place.opacity * 1.6f, 0.0f, 1.0f);
    }
  }
  if (eng::Object* look = root.child(kLookArea)) {
    if (auto* image = look->get_component<eng::Image>()) image->colour.a = settings.look_opacity;
  }
}

eng::Object* TouchControls::root() {
  // Searched again on each call until found, so the controls may be built after this component.
  if (!root_) root_ = world().find(kRoot);
  return root_.get();
}

// The order of the tests settles overlaps: buttons first, then the stick, then the look area. A
// button lying inside the floating stick's zone therefore still works as a button.
TouchControls::Role TouchControls::role_at(glm::vec2 p, const eng::Screen& screen) {
  eng::Object* r = root();
  if (!r) return Role::none;
  static const std::pair<std::string_view, Role> buttons[] = {{"FireButton", Role::fire},
                                                              {"AimButton", Role::aim},
                                                              {"ReloadButton", Role::reload},
                                                              {"JumpButton", Role::jump},
                                                              {"CrouchButton", Role::crouch},
                                                              {"GrenadeButton", Role::grenade},
                                                              {"SwitchWeaponButton", Role::switch_weapon}};
  for (const auto& [name, role] : buttons) {
    eng::Object* button = r->child(name);
    if (!button || !button->active_self()) continue;
    const eng::Rect rect = screen_rect_of(*button, screen);
    // Round buttons answer inside their circle only.
    if (glm::length(p - rect.center()) <= rect.width * 0.5f) return role;
  }
  // Only one finger can hold the stick; a second one landing there goes on to the look test
  // instead.
  if (eng::Object* stick = r->child("MoveStick"); stick && stick->active_self() && stick_finger_ < 0) {
    const eng::Rect rect = screen_rect_of(*stick, screen);
    // On a 2400 by 1080 screen the floating zone is x below 1200 and y below 864. A fixed stick
    // answers only inside its own circle.
    const bool floating = control_settings(world()).floating_stick;
    const bool in_zone =
        floating ? p.x < static_cast<float>(screen.width) * 0.5f && p.y < static_cast<float>(screen.height) * 0.8f
                 : glm::length(p - rect.center()) <= rect.width * 0.5f;
    if (in_zone) return Role::stick;
  }
  if (eng::Object* look = r->child(kLookArea); look && look->active_self()) {
    if (screen_rect_of(*look, screen).contains(p)) return Role::look;
  }
  return Role::none;
}

// Takes screen pixels, with knob as an offset from centre. The next apply_touch_layout puts the
// stick back in its set place, so this has to be called in every frame the stick is held.
void TouchControls::show_stick(glm::vec2 centre, glm::vec2 knob, const eng::Screen& screen) {
  eng::Object* r = root();
  eng::Object* stick = r ? r->child("MoveStick") : nullptr;
  if (!stick) return;
  const float scale = static_cast<float>(std::max(screen.height, 1)) / eng::kReferenceHeight;
  const float canvas_w = static_cast<float>(screen.width) / scale;
  auto* layout = stick->get_component<eng::RectLayout>();
  // The stick's anchor is the bottom left corner: its position is its centre on the canvas.
  layout->position = centre / scale - layout->anchor_min * glm::vec2(canvas_w, eng::kReferenceHeight);
  if (eng::Object* k = stick->child(kKnob)) k->get_component<eng::RectLayout>()->position = knob / scale;
}

void TouchControls::add_to(PlayerInput& input, const eng::Input& devices) {
  const eng::Screen& screen = world().screen();
  const ControlSettings& settings = control_settings(world());
  eng::Object* r = root();
  if (!r || !r->active_in_hierarchy()) {
    // Once the controls show again, a finger that stayed down has no role until it lands anew.
    fingers_.clear();
    stick_finger_ = -1;
    return;
  }
  apply_touch_layout(*r, settings, screen);
  const float scale = static_cast<float>(std::max(screen.height, 1)) / eng::kReferenceHeight;
  // Dividing by the scale makes a swipe over the same share of the screen's height turn the view
  // equally. At a sensitivity of 1 and the default 0.25, 200 pixels on a 720 high screen and 300
  // on a 1080 high one both turn it 50 degrees.
  const float degrees_per_pixel = look_degrees_per_pixel * settings.touch_sensitivity / scale;

  bool stick_seen = false;
  for (const eng::Touch& t : devices.touches()) {
    if (t.on_ui) continue;  // a HUD button's finger
    const bool ending = t.phase == eng::TouchPhase::ended || t.phase == eng::TouchPhase::canceled;
    if (t.phase == eng::TouchPhase::began) {
      const Role role = role_at(t.position, screen);
      // Stored even when it is none, so a finger that lands on nothing and slides onto a control
      // does not press it.
      fingers_[t.finger_id] = role;
      switch (role) {
        case Role::stick: {
          stick_finger_ = t.finger_id;
          eng::Object* stick = r->child("MoveStick");
          // A floating stick starts with no push, since its centre is the landing point. A fixed
          // one pushes at once when the finger lands off its centre.
          stick_origin_ = settings.floating_stick || !stick ? t.position : screen_rect_of(*stick, screen).center();
          break;
        }
        // This and the buttons below act only in the frame the finger lands, so holding them does
        // not repeat.
        case Role::aim: aiming_ = !aiming_; break;
        case Role::reload: input.reload = true; break;
        case Role::jump: input.jump = true; break;
        case Role::crouch: input.crouch = true; break;
        case Role::grenade: input.throw_grenade = true; break;
        case Role::switch_weapon: input.next_weapon = true; break;
        default: break;
      }
    }
    auto it = fingers_.find(t.finger_id);
    const Role role = it == fingers_.end() ? Role::none : it->second;
    if (role == Role::stick && t.finger_id == stick_finger_) {
      stick_seen = !ending;
      eng::Object* stick = r->child("MoveStick");
      const float radius = stick ? screen_rect_of(*stick, screen).width * 0.5f : 110.0f * scale;
      glm::vec2 offset = (t.position - stick_origin_) / std::max(radius, 1.0f);
      // Caps the push at full strength but keeps its direction: 150 pixels to the right on a
      // radius of 100 gives (1, 0), while 50 pixels stays (0.5, 0).
      if (glm::length(offset) > 1.0f) offset = glm::normalize(offset);
      if (!ending) {
        input.move += offset;
        show_stick(stick_origin_, offset * radius, screen);
      }
    }
    if (role == Role::fire && !ending) input.fire = true;
    if ((role == Role::look || role == Role::fire) && t.phase == eng::TouchPhase::moved) {
      input.look += t.delta_position * degrees_per_pixel;
    }
    // Erased last, so the finger's role still holds for its final frame, and a later touch with
    // the same id starts afresh.
    if (ending) fingers_.erase(t.finger_id);
  }
  // Also reached when the stick's finger is missing from the touches without having reported its
  // end, so the stick cannot stay taken.
  if (!stick_seen) {
    stick_finger_ = -1;
    if (eng::Object* stick = r->child("MoveStick")) {
      if (eng::Object* k = stick->child(kKnob)) k->get_component<eng::RectLayout>()->position = {0.0f, 0.0f};
    }
  }
  input.aim = input.aim || aiming_;
}

}  // namespace kit
