#pragma once
// A renderer that draws nothing: it folds everything it is asked to draw into one number, so a
// window can tell that a frame would look exactly like the one already on screen and skip
// drawing it (an idle menu then costs next to nothing). Frames that show a live 3D world through
// the main camera change every frame; they are only marked live, not summed.
//
//   signature.set_quality(quality);
//   painter.paint_frame(world, signature, w, h);
//   if (signature.live() || signature.value() != on_screen) { ...draw for real... }

#include <cstdint>
#include <string>

#include "engine/render/renderer.h"

namespace eng {

class FrameSignature final : public Renderer {
 public:
  // The sum of the last frame's draws (valid after end_frame).
  std::uint64_t value() const { return hash_; }
  // The last frame showed the world through the main camera.
  bool live() const { return live_; }

  void begin_frame(int width, int height, glm::vec4 background) override;
  void draw_meshes(const SceneView& scene) override;
  void fill_rect(const Rect& rect, glm::vec4 colour, std::optional<Fill> fill = std::nullopt) override;
  void draw_image(const Rect& rect, std::string_view sprite, glm::vec4 colour,
                  std::optional<Fill> fill = std::nullopt) override;
  void draw_text(const Rect& rect, std::string_view text, const TextStyle& style) override;
  void set_clip(std::optional<Rect> clip) override;
  void end_frame() override {}
  void set_quality(const RenderQuality& quality) override { quality_ = quality; }
  RenderQuality quality() const override { return quality_; }
  bool read_pixels(PixelImage& out, std::string& why) override;

 private:
  void mix_bytes(const void* data, std::size_t size);
  template <class T>
  void mix(const T& value) {
    mix_bytes(&value, sizeof value);
  }
  void mix(const Rect& rect);
  void mix(const std::optional<Fill>& fill);

  std::uint64_t hash_ = 0;
  bool live_ = false;
  RenderQuality quality_;
};

}  // namespace eng
