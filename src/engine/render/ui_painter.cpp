/*
 * Turns a World into one frame of renderer calls, where call order is the layering: 3D view, its
 * tint and hit markers, UI elements, focus frame, then GUI labels. The scene and the UI walk are
 * gathered into members that are refilled each frame. UI sizes are scaled by the screen height
 * over kReferenceHeight, so the interface keeps its proportions across resolutions. The renderer's
 * clip follows each element and is lifted again before the focus frame and labels.
 */
#include "engine/render/ui_painter.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input_router.h"
#include "engine/render/model_viewport.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_view.h"
#include "engine/render/ui_walk.h"
#include "engine/ui/widgets.h"

namespace eng {

namespace {

// Gives null for a disabled component as well as a missing one, so callers need a single test.
template <class T>
T* enabled(const Object& object) {
  T* c = object.get_component<T>();
  return c && c->enabled() ? c : nullptr;
}

// A GUI label's rectangle (top-left origin) in the renderer's bottom-left coordinates.
Rect from_gui(const ScreenRect& r, int height) {
  // On a screen 720 high, a label at y = 10 with height 20 gets its bottom edge at 720 - 10 - 20 =
  // 690.
  return {r.x, static_cast<float>(height) - r.y - r.height, r.width, r.height};
}

}  // namespace

// An empty rect draws nothing, so the caller can pass the focus rect without checking it. At scale
// 1 the frame starts 3 + 4 = 7 pixels outside the control.
void UiPainter::paint_focus(const Rect& rect, Renderer& renderer, float scale) const {
  if (rect.width <= 0.0f || rect.height <= 0.0f) return;
  // A frame a little outside the control, so the control's own look stays as it is.
  const float gap = 3.0f * scale;
  const float line = 4.0f * scale;
  const float x0 = rect.x - gap - line;
  const float y0 = rect.y - gap - line;
  const float w = rect.width + 2.0f * (gap + line);
  const float h = rect.height + 2.0f * (gap + line);
  renderer.fill_rect({x0, y0, w, line}, focus_frame);
  renderer.fill_rect({x0, y0 + h - line, w, line}, focus_frame);
  // The side strips stop short of the top and bottom ones, so a translucent frame colour does not
  // blend twice in the corners.
  renderer.fill_rect({x0, y0 + line, line, h - 2.0f * line}, focus_frame);
  renderer.fill_rect({x0 + w - line, y0 + line, line, h - 2.0f * line}, focus_frame);
}

void UiPainter::paint_frame(World& world, Renderer& renderer, int width, int height) {
  renderer.begin_frame(width, height, background);
  collect_scene_view(world, width, height, renderer.quality().render_scale, scene_);
  renderer.draw_meshes(scene_);
  paint_overlay(scene_, renderer, width, height);
  // The models are let go now (their list keeps its room), so that one the world drops is not held.
  scene_.models.clear();
  // Only paint_ui is timed; the world receives the duration in seconds.
  const auto ui_began = std::chrono::steady_clock::now();
  paint_ui(world, renderer, width, height);
  world.note_ui_drawing(std::chrono::duration<double>(std::chrono::steady_clock::now() - ui_began).count());
  renderer.end_frame();
}

void UiPainter::paint_overlay(const SceneView& scene, Renderer& renderer, int width, int height) const {
  if (!scene.has_camera) return;
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  if (scene.screen_tint.a > 0.0f) renderer.fill_rect({0.0f, 0.0f, w, h}, scene.screen_tint);
  // Each marker is a short red wedge on a ring around the centre, pointing the way the harm came
  // from (straight up: ahead; down: behind).
  const float ring = h * 0.16f;
  for (const HitMarker& m : scene.hit_markers) {
    const glm::vec4 v = scene.view * glm::vec4(m.from, 1.0f);
    // View space looks along -z, so harm from straight ahead gives angle 0 and dir (0, 1), up the
    // screen. From the right, v.x > 0 with v.z = 0 gives a quarter turn and dir (1, 0).
    const float angle = std::atan2(v.x, -v.z);
    const glm::vec2 dir{std::sin(angle), std::cos(angle)};
    const float unit = h / kReferenceHeight;
    for (int i = 0; i < 3; ++i) {
      // The wedge is three squares with sides of 12, 9 and 6 units, set 0, 9 and 18 units out from
      // the ring, so it narrows outwards.
      const float side = (12.0f - 3.0f * static_cast<float>(i)) * unit;
      const glm::vec2 c = glm::vec2(w, h) * 0.5f + dir * (ring + static_cast<float>(i) * 9.0f * unit);
      renderer.fill_rect({c.x - side * 0.5f, c.y - side * 0.5f, side, side},
                         {0.9f, 0.08f, 0.05f, 0.85f * std::clamp(m.strength, 0.0f, 1.0f)});
    }
  }
}

void UiPainter::paint_ui(World& world, Renderer& renderer, int width, int height) {
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  const float scale = h / kReferenceHeight;
  std::optional<Rect> clip;
  // Puts the renderer in the state that clip records. From here the two must change together,
  // since the loop calls set_clip only when an element's clip differs.
  renderer.set_clip(clip);
  collect_ui_elements(world, w, h, ui_);
  for (const UiElement& e : ui_.elements) {
    if (!same_rect(e.clip, clip)) {
      clip = e.clip;
      renderer.set_clip(clip);
    }
    const Object& object = *e.object;
    auto* slider = enabled<Slider>(object);
    if (auto* image = enabled<Image>(object)) {
      glm::vec4 colour = image->colour;
      // The button has no drawing of its own, so its disabled state shows through the image on the
      // same object. The tint multiplies alpha too.
      if (auto* button = enabled<Button>(object); button && !button->interactable) colour *= disabled_tint;
      std::optional<Fill> fill;
      if (image->filled) fill = Fill{image->fill_method, image->fill_amount()};
      if (image->sprite.empty()) {
        renderer.fill_rect(e.rect, colour, fill);
      } else {
        renderer.draw_image(e.rect, image->sprite, colour, fill);
      }
    }
    // Drawn within the walk so that the element's own image lies behind the models and later
    // elements can cover them.
    if (auto* viewport = enabled<ModelViewport>(object)) renderer.draw_meshes(collect_viewport_view(*viewport, e.rect));
    if (slider) {
      // The object's image is the track; the fill runs from the left to the value, and the handle
      // sits on the value, a little taller than the track.
      const float t = std::clamp(slider->normalized_value(), 0.0f, 1.0f);
      const glm::vec4 dim = slider->interactable ? glm::vec4(1.0f) : disabled_tint;
      // The fill is given the full track rect and cut by t, so t = 0.25 colours the left quarter.
      renderer.fill_rect(e.rect, slider_fill * dim, Fill{FillMethod::horizontal, t});
      const float handle_h = e.rect.height * 1.4f;
      const float handle_w = std::max(6.0f * scale, e.rect.height * 0.8f);
      // The handle is centred on the value, so at 0 or 1 half of its width reaches past the
      // track's end. Its minimum width keeps it visible on a thin track.
      const float cx = e.rect.x + e.rect.width * t;
      renderer.fill_rect({cx - handle_w * 0.5f, e.rect.y + (e.rect.height - handle_h) * 0.5f, handle_w, handle_h},
                         slider_handle * dim);
    }
    if (auto* text = enabled<Text>(object); text && !text->text.empty()) {
      // A font size of 20 becomes 40 on a screen twice the reference height; the floor of 1 keeps
      // tiny screens from asking for size 0.
      const int size = std::max(1, static_cast<int>(std::lround(static_cast<float>(text->font_size) * scale)));
      renderer.draw_text(e.rect, text->text, {size, text->colour, text->alignment, text->bold});
    }
  }
  // Without this, a last element inside a scroll view would leave its clip on the focus frame and
  // the labels.
  if (clip) renderer.set_clip(std::nullopt);
  if (const InputRouter* router = world.input_router()) paint_focus(router->focus().shown_rect(), renderer, scale);
  for (const GuiLabel& label : world.gui().labels()) {
    // Label font sizes are passed on unscaled, unlike the Text widgets' above.
    renderer.draw_text(from_gui(label.rect, height), label.text,
                       {label.style.font_size, label.style.colour, label.style.alignment, false});
  }
}

}  // namespace eng
