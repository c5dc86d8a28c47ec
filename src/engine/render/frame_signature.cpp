/*
 * Folds the arguments of drawing calls into a running 64-bit hash. begin_frame restarts the sum
 * from the frame's size, background and quality settings, so set_quality has to come before it to
 * count. Each later call that is summed mixes in a number of its own, 1 to 5, and then its
 * arguments, which makes the result depend on the order of calls.
 */
#include "engine/render/frame_signature.h"

#include "engine/render/scene_view.h"

namespace eng {

namespace {
// 64-bit FNV-1a: quick, and a changed byte anywhere changes the sum.
constexpr std::uint64_t kOffset = 14695981039346656037ull;
constexpr std::uint64_t kPrime = 1099511628211ull;
}  // namespace

// Carries on from the current hash_, so the same bytes in another order give another sum; the
// unsigned multiplication wraps at 64 bits.
void FrameSignature::mix_bytes(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ bytes[i]) * kPrime;
}

// Field by field: structs' padding bytes hold no value.
void FrameSignature::mix(const Rect& rect) {
  mix(rect.x);
  mix(rect.y);
  mix(rect.width);
  mix(rect.height);
}

void FrameSignature::mix(const std::optional<Fill>& fill) {
  // Mixed even when there is no fill, so that a missing fill and a present one feed different
  // bytes.
  mix(fill.has_value());
  if (!fill) return;
  mix(static_cast<int>(fill->method));
  mix(fill->amount);
}

void FrameSignature::begin_frame(int width, int height, glm::vec4 background) {
  hash_ = kOffset;
  live_ = false;
  mix(width);
  mix(height);
  mix(background);
  mix(quality_.render_scale);
  mix(quality_.shadow_size);
  mix(quality_.effect_density);
  mix(quality_.draw_distance);
}

void FrameSignature::draw_meshes(const SceneView& scene) {
  if (!scene.has_camera) return;
  if (!scene.viewport) {
    // Stays set until the next begin_frame, whatever else the frame draws.
    live_ = true;
    return;
  }
  // A model shown inside a UI element (the armory's gun): the same view of the same models.
  mix(1);
  mix(*scene.viewport);
  mix(scene.view);
  mix(scene.projection);
  mix(scene.hand_projection);
  for (const auto* items : {&scene.items, &scene.view_items}) {
    // The count goes ahead of the items, marking where one list ends and the next begins.
    mix(items->size());
    for (const DrawItem& item : *items) {
      mix(static_cast<int>(item.shape));
      mix(item.model);
      mix(item.colour);
      mix(item.material.size());
      mix_bytes(item.material.data(), item.material.size());
      mix(item.stand_in);
    }
  }
  mix(scene.models.size());
  for (const ModelDrawItem& model : scene.models) {
    // Mixes the model's address, not its contents: two separately loaded copies of the same model
    // count as different.
    mix(model.model.get());
    mix(model.world);
    mix(model.tint);
    mix(model.in_hand);
    if (model.skin) mix_bytes(model.skin->data(), model.skin->size() * sizeof(glm::mat4));
  }
  mix(scene.lights.size());
  mix(scene.effects.size());
  for (const EffectSprite& e : scene.effects) {
    mix(e.position);
    mix(e.size);
    mix(e.colour);
  }
}

void FrameSignature::fill_rect(const Rect& rect, glm::vec4 colour, std::optional<Fill> fill) {
  mix(2);
  mix(rect);
  mix(colour);
  mix(fill);
}

void FrameSignature::draw_image(const Rect& rect, std::string_view sprite, glm::vec4 colour, std::optional<Fill> fill) {
  mix(3);
  mix(rect);
  mix(sprite.size());
  mix_bytes(sprite.data(), sprite.size());
  mix(colour);
  mix(fill);
}

void FrameSignature::draw_text(const Rect& rect, std::string_view text, const TextStyle& style) {
  mix(4);
  mix(rect);
  // Without the length, neighbouring data could run together: bytes moved from the end of the text
  // into what follows might give the same sum.
  mix(text.size());
  mix_bytes(text.data(), text.size());
  mix(style.size);
  mix(style.colour);
  mix(static_cast<int>(style.alignment));
  mix(style.bold);
}

void FrameSignature::set_clip(std::optional<Rect> clip) {
  mix(5);
  mix(clip.has_value());
  if (clip) mix(*clip);
}

bool FrameSignature::read_pixels(PixelImage& /*out*/, std::string& why) {
  why = "a frame signature draws no pixels";
  return false;
}

}  // namespace eng
