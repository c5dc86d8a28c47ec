#pragma once
// The renderer of headless runs: keeps the frame's draw list (what would be drawn, in order, so
// tests can check it) and rasterises that list in software only when a screenshot asks for it.

#include <optional>
#include <string>
#include <vector>

#include "engine/render/renderer.h"

namespace eng {

class FontLibrary;

struct DrawCommand {
  enum class Kind { rect, text };
  Kind kind = Kind::rect;
  Rect rect;
  glm::vec4 colour{1.0f};
  std::optional<Fill> fill;  // rect only
  std::string text;          // text only
  TextStyle style;           // text only
  std::optional<Rect> clip;  // the clip in force when it was issued
};

class HeadlessRenderer : public Renderer {
 public:
  // fonts may be null: the draw list is kept all the same, but frames with text cannot be read back.
  explicit HeadlessRenderer(FontLibrary* fonts = nullptr) : fonts_(fonts) {}

  void begin_frame(int width, int height, glm::vec4 background) override;
  void fill_rect(const Rect& rect, glm::vec4 colour, std::optional<Fill> fill = std::nullopt) override;
  void draw_text(const Rect& rect, std::string_view text, const TextStyle& style) override;
  // Keeps only how many meshes the frame drew: the software picture shows the UI alone.
  void draw_meshes(const SceneView& scene) override;
  void set_clip(std::optional<Rect> clip) override { clip_ = clip; }
  void end_frame() override { finished_ = true; }
  bool read_pixels(PixelImage& out, std::string& why) override;

  // The commands of the current (or last finished) frame, in the order they were issued.
  const std::vector<DrawCommand>& commands() const { return commands_; }
  // The meshes drawn in the current (or last finished) frame; zero when it had no camera.
  std::size_t mesh_items() const { return mesh_items_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  FontLibrary* fonts_;
  std::vector<DrawCommand> commands_;
  std::optional<Rect> clip_;
  std::size_t mesh_items_ = 0;
  int width_ = 0;
  int height_ = 0;
  glm::vec4 background_{0.0f};
  bool finished_ = false;
};

}  // namespace eng
