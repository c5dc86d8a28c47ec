#include "engine/render/ui_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_view.h"
#include "engine/render/ui_walk.h"
#include "engine/ui/widgets.h"

namespace eng {

namespace {

template <class T>
T* enabled(const Object& object) {
  T* c = object.get_component<T>();
  return c && c->enabled() ? c : nullptr;
}

// A GUI label's rectangle (top-left origin) in the renderer's bottom-left coordinates.
Rect from_gui(const ScreenRect& r, int height) {
  return {r.x, static_cast<float>(height) - r.y - r.height, r.width, r.height};
}

}  // namespace

void UiPainter::paint_frame(World& world, Renderer& renderer, int width, int height) const {
  renderer.begin_frame(width, height, background);
  renderer.draw_meshes(collect_scene_view(world, width, height));
  paint_ui(world, renderer, width, height);
  renderer.end_frame();
}

void UiPainter::paint_ui(World& world, Renderer& renderer, int width, int height) const {
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  const float scale = h / kReferenceHeight;
  std::optional<Rect> clip;
  renderer.set_clip(clip);
  for (const UiElement& e : collect_ui_elements(world, w, h)) {
    if (!same_rect(e.clip, clip)) {
      clip = e.clip;
      renderer.set_clip(clip);
    }
    const Object& object = *e.object;
    auto* slider = enabled<Slider>(object);
    if (auto* image = enabled<Image>(object)) {
      glm::vec4 colour = image->colour;
      if (auto* button = enabled<Button>(object); button && !button->interactable) colour *= disabled_tint;
      std::optional<Fill> fill;
      if (image->filled) fill = Fill{image->fill_method, image->fill_amount()};
      if (image->sprite.empty()) {
        renderer.fill_rect(e.rect, colour, fill);
      } else {
        renderer.draw_image(e.rect, image->sprite, colour, fill);
      }
    }
    if (slider) {
      // The object's image is the track; the fill runs from the left to the value, and the handle
      // sits on the value, a little taller than the track.
      const float t = std::clamp(slider->normalized_value(), 0.0f, 1.0f);
      const glm::vec4 dim = slider->interactable ? glm::vec4(1.0f) : disabled_tint;
      renderer.fill_rect(e.rect, slider_fill * dim, Fill{FillMethod::horizontal, t});
      const float handle_h = e.rect.height * 1.4f;
      const float handle_w = std::max(6.0f * scale, e.rect.height * 0.8f);
      const float cx = e.rect.x + e.rect.width * t;
      renderer.fill_rect({cx - handle_w * 0.5f, e.rect.y + (e.rect.height - handle_h) * 0.5f, handle_w, handle_h},
                         slider_handle * dim);
    }
    if (auto* text = enabled<Text>(object); text && !text->text.empty()) {
      const int size = std::max(1, static_cast<int>(std::lround(static_cast<float>(text->font_size) * scale)));
      renderer.draw_text(e.rect, text->text, {size, text->colour, text->alignment, text->bold});
    }
  }
  if (clip) renderer.set_clip(std::nullopt);
  for (const GuiLabel& label : world.gui().labels()) {
    renderer.draw_text(from_gui(label.rect, height), label.text,
                       {label.style.font_size, label.style.colour, label.style.alignment, false});
  }
}

}  // namespace eng
