#pragma once
// The window's renderer: OpenGL 3.3 core with shaders that stay within OpenGL ES 3.0. One
// textured quad program draws rectangles (with fills, worked out per fragment) and lines of text
// from SDL_ttf coverage bitmaps, cached as textures by (text, size, bold). A second, lit program
// draws the world's meshes first from unit shapes built once at start-up, depth tested; the UI
// then goes over them without depth.

#include <memory>
#include <string>

#include "engine/render/renderer.h"

namespace eng {
class FontLibrary;
}

namespace app {

class GlRenderer : public eng::Renderer {
 public:
  // Needs the window's GL context current; null with the reason in why when the shaders fail.
  static std::unique_ptr<GlRenderer> create(eng::FontLibrary& fonts, std::string& why);
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  void begin_frame(int width, int height, glm::vec4 background) override;
  void draw_meshes(const eng::SceneView& scene) override;
  void fill_rect(const eng::Rect& rect, glm::vec4 colour, std::optional<eng::Fill> fill = std::nullopt) override;
  void draw_text(const eng::Rect& rect, std::string_view text, const eng::TextStyle& style) override;
  void set_clip(std::optional<eng::Rect> clip) override;
  void end_frame() override;
  // Reads the back buffer of the frame just ended (call before the window swaps).
  bool read_pixels(eng::PixelImage& out, std::string& why) override;

 private:
  explicit GlRenderer(eng::FontLibrary& fonts);
  struct Gl;
  std::unique_ptr<Gl> gl_;
};

}  // namespace app
