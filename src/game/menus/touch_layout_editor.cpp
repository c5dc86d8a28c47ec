/*
 * Lets the player move, resize and fade the touch controls on a live preview. Each frame update
 * feeds touches and the mouse into one drag, then lays the preview out from the saved places, with
 * the dragged control's unsaved place on top. A drag works on its own copy, drag_place_, which is
 * written to the settings when it ends; the size and opacity buttons read, change and save the
 * selected control's place at once. The selection outlives the drag, so the buttons act on the
 * control last picked.
 */
#include "game/menus/touch_layout_editor.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/settings/settings.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/widgets.h"
#include "game/audio/audio_manager.h"
#include "game/core/panels.h"
#include "kit/player/touch_controls.h"

namespace game {

namespace {

constexpr std::string_view kPlacePrefix = "touch.";
constexpr float kSizeStep = 10.0f;
constexpr float kOpacityStep = 0.1f;
constexpr float kMinOpacity = 0.1f;  // a control nobody can see is a control nobody finds

eng::Rect screen_rect_of(const eng::Object& object, const eng::Screen& screen) {
  const auto* layout = object.get_component<eng::RectLayout>();
  if (!layout) return {};
  return layout->screen_rect(static_cast<float>(screen.width), static_cast<float>(screen.height));
}

// Puts a space before each capital except at the start and raises all letters: "FireButton"
// becomes "FIRE BUTTON".
std::string readable(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (std::isupper(static_cast<unsigned char>(c)) && !out.empty()) out += ' ';
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

}  // namespace

void TouchLayoutEditor::bind_operations(eng::OperationTable& ops) {
  ops.add("Bigger", &TouchLayoutEditor::Bigger);
  ops.add("Smaller", &TouchLayoutEditor::Smaller);
  ops.add("MoreOpaque", &TouchLayoutEditor::MoreOpaque);
  ops.add("LessOpaque", &TouchLayoutEditor::LessOpaque);
  ops.add("ResetLayout", &TouchLayoutEditor::ResetLayout);
  ops.add("Close", &TouchLayoutEditor::Close);
}

// Starts from the control's built-in place and lets the saved text, if there are settings, replace
// it. An unknown name gives a default-made place.
kit::TouchPlace TouchLayoutEditor::place_of(const std::string& name) const {
  const kit::TouchControlDef* def = kit::touch_control_def(name);
  if (!def) return {};
  // The saved setting itself: the kit's copy follows it only from the next frame.
  kit::TouchPlace place = def->place;
  if (const auto* settings = world().settings())
    kit::parse_place(settings->get(std::string(kPlacePrefix) + name), place);
  return place;
}

void TouchLayoutEditor::save(const std::string& name, const kit::TouchPlace& place) {
  if (auto* settings = world().settings()) settings->set(std::string(kPlacePrefix) + name, kit::place_text(place));
}

std::string TouchLayoutEditor::control_at(glm::vec2 p) const {
  const eng::Object* root = preview.get();
  if (!root) return {};
  const eng::Screen& screen = const_cast<eng::World&>(world()).screen();
  // The topmost (last drawn) first.
  const auto& defs = kit::touch_control_defs();
  for (auto it = defs.rbegin(); it != defs.rend(); ++it) {
    const eng::Object* control = root->child(it->name);
    if (!control) continue;
    const eng::Rect r = screen_rect_of(*control, screen);
    // The hit area is a circle as wide as the control: at 100 pixels wide, a press up to 50 pixels
    // from the centre counts, and one in the corner of the rectangle does not.
    if (glm::length(p - r.center()) <= r.width * 0.5f) return std::string(it->name);
  }
  return {};
}

void TouchLayoutEditor::begin_drag(int pointer, glm::vec2 at) {
  const std::string name = control_at(at);
  if (name.empty()) return;
  selected_ = name;
  drag_pointer_ = pointer;
  // The copy carries the size and opacity along, so saving after the drag changes only the
  // position.
  drag_place_ = place_of(name);
  const eng::Rect r = screen_rect_of(*preview->child(name), world().screen());
  // Remembers where on the control it was grabbed, so that its centre does not jump to the pointer
  // on the first move.
  grab_offset_ = at - r.center();
}

// Turns a pointer position in pixels into an offset from the control's anchor in canvas units. The
// canvas has a fixed height and a width that follows the screen's shape. On a screen twice the
// reference height the scale is 2, so a move of 100 pixels shifts the control by 50 units.
void TouchLayoutEditor::drag_to(glm::vec2 at) {
  const kit::TouchControlDef* def = kit::touch_control_def(selected_);
  if (!def) return;
  const eng::Screen& screen = world().screen();
  // The lower bound of 1 keeps a screen of no height from giving a zero scale, by which the next
  // lines divide.
  const float scale = static_cast<float>(std::max(screen.height, 1)) / eng::kReferenceHeight;
  const glm::vec2 canvas(static_cast<float>(screen.width) / scale, eng::kReferenceHeight);
  drag_place_.position = (at - grab_offset_) / scale - def->anchor * canvas;
}

// Does nothing without a drag, so callers need not check first.
void TouchLayoutEditor::end_drag() {
  if (drag_pointer_ < 0) return;
  drag_pointer_ = -1;
  save(selected_, drag_place_);
}

void TouchLayoutEditor::update() {
  eng::Object* root = preview.get();
  if (!root) return;
  const eng::Input& input = world().input();
  for (const eng::Touch& t : input.touches()) {
    // Only one pointer drags at a time: further touches are ignored until drag_pointer_ is -1
    // again. A touch that has just picked a control passes the next test in the same pass.
    if (t.phase == eng::TouchPhase::began && drag_pointer_ < 0) begin_drag(t.finger_id, t.position);
    if (t.finger_id != drag_pointer_) continue;
    if (t.phase == eng::TouchPhase::moved) drag_to(t.position);
    if (t.phase == eng::TouchPhase::ended || t.phase == eng::TouchPhase::canceled) end_drag();
  }
  if (input.mouse_button_down(0) && drag_pointer_ < 0) begin_drag(0, input.mouse_position());
  if (drag_pointer_ == 0) {
    if (input.mouse_button(0)) {
      drag_to(input.mouse_position());
    } else {
      end_drag();
    }
  }

  // Draw the controls as the settings have them, the one being dragged where the finger is.
  kit::ControlSettings shown = kit::control_settings(world());
  for (const kit::TouchControlDef& def : kit::touch_control_defs())
    shown.places[std::string(def.name)] = place_of(std::string(def.name));
  // The settings still hold the old place until the drag ends, so the working copy has to replace
  // it here or the control would stay put under the finger.
  if (drag_pointer_ >= 0) shown.places[selected_] = drag_place_;
  kit::apply_touch_layout(*root, shown, world().screen());
  if (eng::Object* frame = selection.get()) {
    if (eng::Object* control = root->child(selected_)) {
      const auto* from = control->get_component<eng::RectLayout>();
      auto* to = frame->get_component<eng::RectLayout>();
      // The frame takes the control's anchors and position after the layout was applied, so it
      // follows a drag in the same frame, and is 16 units larger each way.
      to->anchor_min = from->anchor_min;
      to->anchor_max = from->anchor_max;
      to->position = from->position;
      to->size = from->size + glm::vec2(16.0f);
    }
  }
  if (eng::Text* text = selectedText.get()) {
    const kit::TouchPlace place = drag_pointer_ >= 0 ? drag_place_ : place_of(selected_);
    // Adding 0.5 before the cast rounds the percentage: an opacity of 0.556 reads 56%, where plain
    // truncation would give 55%.
    text->text = readable(selected_) + "  SIZE " + std::to_string(static_cast<int>(place.size)) + "  OPACITY " +
                 std::to_string(static_cast<int>(place.opacity * 100.0f + 0.5f)) + "%";
  }
}

// Steps stop at the limits instead of being refused: a size of 395 made bigger becomes 400, and an
// opacity of 0.15 lowered once becomes 0.1.
void TouchLayoutEditor::change_selected(float size_by, float opacity_by) {
  if (AudioManager* audio = AudioManager::Instance.get()) audio->Play("buttonclick");
  kit::TouchPlace place = place_of(selected_);
  place.size = std::clamp(place.size + size_by, 40.0f, 400.0f);
  place.opacity = std::clamp(place.opacity + opacity_by, kMinOpacity, 1.0f);
  save(selected_, place);
}

void TouchLayoutEditor::Bigger() { change_selected(kSizeStep, 0.0f); }
void TouchLayoutEditor::Smaller() { change_selected(-kSizeStep, 0.0f); }
void TouchLayoutEditor::MoreOpaque() { change_selected(0.0f, kOpacityStep); }
void TouchLayoutEditor::LessOpaque() { change_selected(0.0f, -kOpacityStep); }

void TouchLayoutEditor::ResetLayout() {
  if (AudioManager* audio = AudioManager::Instance.get()) audio->Play("buttonclick");
  // The preview needs no refresh of its own, since the next update reads the places from the
  // settings again.
  if (auto* settings = world().settings()) settings->reset_all(kPlacePrefix);
}

void TouchLayoutEditor::Close() {
  if (AudioManager* audio = AudioManager::Instance.get()) audio->Play("back");
  // Saves a drag still in progress, which would otherwise be lost with the panel.
  end_drag();
  close_panel(world(), tags::TouchLayoutMenu);
}

}  // namespace game
