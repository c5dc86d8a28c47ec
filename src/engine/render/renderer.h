#pragma once
// The one drawing interface of the engine: filled rectangles and text in screen pixels, framed
// by begin_frame/end_frame, with a clip rectangle and a read-back of the frame for screenshots.
// Coordinates are screen pixels with the origin at the bottom left, as RectLayout::screen_rect
// gives them. The world's meshes go in first, under the UI, through draw_meshes. Backends:
// HeadlessRenderer (records, rasterises in software on demand) and the OpenGL renderer (in a
// window or an off-screen context).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/ext/vector_uint4_sized.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/pixel_image.h"
#include "engine/ui/gui.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/widgets.h"

namespace eng {

// Draws only part of a rectangle: horizontal grows from the left edge, vertical from the bottom
// edge, radial clockwise from twelve o'clock around the centre.
struct Fill {
  FillMethod method = FillMethod::horizontal;
  float amount = 1.0f;
  bool operator==(const Fill&) const = default;
};

struct TextStyle {
  int size = 14;  // pixel height of the font
  glm::vec4 colour{1.0f};
  TextAnchor alignment = TextAnchor::upper_left;
  bool bold = false;
  bool operator==(const TextStyle&) const = default;
};

struct SceneView;

// What the quality setting changes in drawing: the share of the screen's resolution the world is
// drawn at, the sun's shadow map edge in pixels (0: no shadows) and whether its edges are softened
// by four taps instead of one, how many particles an effect spawns (1 all of them), and how far the
// camera sees (metres; farther is skipped, in fog).
struct RenderQuality {
  float render_scale = 1.0f;
  int shadow_size = 2048;
  bool soft_shadows = true;
  float effect_density = 1.0f;
  float draw_distance = 300.0f;
  bool operator==(const RenderQuality&) const = default;
};

// Finds a picture by kind ("texture": a material's, "sprite": a UI image's) and name; false when
// there is none (the renderer then draws the plain colour).
using PictureLoader = std::function<bool(std::string_view kind, std::string_view name, PixelImage& out)>;

class Renderer {
 public:
  virtual ~Renderer() = default;

  // Starts a frame of the given size, cleared to background; the clip is off.
  virtual void begin_frame(int width, int height, glm::vec4 background) = 0;
  // Draws the scene's meshes over the background, depth tested among themselves; the UI drawn
  // afterwards covers them. Backends without a 3D pass draw nothing.
  virtual void draw_meshes(const SceneView& /*scene*/) {}
  // Fills rect with colour (alpha blended), or only the part fill selects.
  virtual void fill_rect(const Rect& rect, glm::vec4 colour, std::optional<Fill> fill = std::nullopt) = 0;
  // Draws the named picture stretched over rect, tinted by colour (only the part fill selects);
  // backends without pictures, or a picture that cannot be found, fill the rectangle instead.
  virtual void draw_image(const Rect& rect, std::string_view /*sprite*/, glm::vec4 colour,
                          std::optional<Fill> fill = std::nullopt) {
    fill_rect(rect, colour, fill);
  }
  // Draws text inside rect, wrapped at its width and placed by the style's alignment.
  virtual void draw_text(const Rect& rect, std::string_view text, const TextStyle& style) = 0;
  // Limits later draws to clip (screen pixels); nullopt draws everywhere.
  virtual void set_clip(std::optional<Rect> clip) = 0;
  // Finishes the frame (the window shows it afterwards).
  virtual void end_frame() = 0;
  // Takes effect from the next frame.
  virtual void set_quality(const RenderQuality& /*quality*/) {}
  // The quality set last (the defaults where the backend keeps none).
  virtual RenderQuality quality() const { return {}; }
  // Draw calls the last finished frame issued (0 where the backend does not count them).
  virtual int draw_calls() const { return 0; }
  // The last finished frame as pixels; false with the reason in why when it cannot be read.
  virtual bool read_pixels(PixelImage& out, std::string& why) = 0;
};

// The overlap of two rectangles; zero-sized when they do not meet.
Rect intersect(const Rect& a, const Rect& b);
// Both absent, or both present with the same corners and size.
bool same_rect(const std::optional<Rect>& a, const std::optional<Rect>& b);

}  // namespace eng
