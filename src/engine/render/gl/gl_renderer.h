#pragma once
// The OpenGL renderer: OpenGL 3.3 core with shaders that stay within OpenGL ES 3.0 (gl_shaders.h),
// drawing into the window's back buffer or an off-screen framebuffer alike.
//
// The world: a sky first, then the opaque meshes grouped by shape and material and drawn
// instanced (one draw call per group), lit by the sun with a shadow map, hemisphere ambient and a
// few short point lights, fogged by distance; then blended meshes back to front; then effects
// (sparks, smoke, tracers, decals); then the gun in hand with its own lens after clearing depth.
// Meshes the camera cannot see, or farther than the draw distance, are skipped. The world may be
// drawn at a fraction of the screen's resolution (the quality's render scale) and stretched up.
//
// The UI over it: rectangles, pictures and lines of text as quads batched into one buffer and
// drawn with as few calls as textures and clips allow; text lines are cached as textures by
// (text, size, bold), pictures and material textures by name, so nothing unchanged is rebuilt.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/renderer.h"

namespace eng {
class FontLibrary;
}

namespace eng::gl {

// What one section of the frames drawn while counting cost the rasteriser, summed over them: the
// driver's time for it, the samples that passed the depth test and the fragments shaded (zero
// where the driver cannot count them).
struct PassCount {
  std::string name;
  int times = 0;  // sections counted (a pass drawn in some frames only counts less)
  double nanoseconds = 0;
  double samples = 0;
  double fragments = 0;
};

class GlRenderer : public eng::Renderer {
 public:
  // Needs a current GL context; null with the reason in why when a shader fails. pictures finds
  // material textures and UI sprites (may be empty: plain colours then).
  static std::unique_ptr<GlRenderer> create(eng::FontLibrary& fonts, PictureLoader pictures, std::string& why);
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Draws into the framebuffer of that GL name from now on (0: the window's back buffer).
  void set_target(unsigned framebuffer);

  void begin_frame(int width, int height, glm::vec4 background) override;
  void draw_meshes(const eng::SceneView& scene) override;
  void fill_rect(const eng::Rect& rect, glm::vec4 colour, std::optional<eng::Fill> fill = std::nullopt) override;
  void draw_image(const eng::Rect& rect, std::string_view sprite, glm::vec4 colour,
                  std::optional<eng::Fill> fill = std::nullopt) override;
  void draw_text(const eng::Rect& rect, std::string_view text, const eng::TextStyle& style) override;
  void set_clip(std::optional<eng::Rect> clip) override;
  void end_frame() override;
  void set_quality(const eng::RenderQuality& quality) override;
  eng::RenderQuality quality() const override;
  int draw_calls() const override;
  // Vertices the last finished frame's draw calls handed to the GPU (instances counted each).
  long long vertices() const;
  // A shadow caster belongs to the still part of the shadow map once it has stood in one place
  // for this many frames in a row: what the game moves in fixed steps stands still in the frames
  // between two steps, and would otherwise join and leave the still part every other frame.
  static constexpr int kStillFrames = 30;
  // How many times the still part of the shadow map (what stood still for kStillFrames) has been
  // drawn: once, and again only when that part or the sun's square changes.
  int still_shadow_redraws() const;
  // Bytes of the world's own render targets (the shadow maps and the buffer of a world drawn
  // smaller than the frame), from the sizes and formats the driver reports for them.
  std::size_t render_target_bytes() const;
  // Counts each pass of the frames from now on (or stops): a query per pass, read back at the
  // end of the frame, which waits for the driver; for measuring only.
  void count_passes(bool on);
  // The counts since counting started, and over how many frames.
  std::vector<PassCount> pass_counts(int& frames) const;
  // Waits until the GPU has finished what was drawn (for timing).
  void finish();
  // Links one more of the programs the world needs at the quality last set; false when none was
  // left. The world's programs are otherwise linked when first drawn with, which stalls that
  // frame: call this while a loading screen shows, one program a frame.
  bool prepare_world();
  // Why a world program could not be linked (its draws are skipped), once; empty when none failed.
  std::string take_error();
  // Reads the frame just ended from the target (call before the window swaps).
  bool read_pixels(eng::PixelImage& out, std::string& why) override;

 private:
  GlRenderer();
  struct Gl;
  std::unique_ptr<Gl> gl_;
};

}  // namespace eng::gl
