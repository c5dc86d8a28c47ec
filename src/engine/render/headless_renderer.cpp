/*
 * Records a frame's rectangles and text as commands and replays them on a software canvas only
 * when read_pixels() is called. begin_frame() empties the list and clears the finished flag, and
 * read_pixels() refuses until end_frame() has set it.
 */
#include "engine/render/headless_renderer.h"

#include "engine/render/font_library.h"
#include "engine/render/scene_view.h"
#include "engine/render/software_canvas.h"
#include "engine/render/text_layout.h"

namespace eng {

void HeadlessRenderer::begin_frame(int width, int height, glm::vec4 background) {
  commands_.clear();
  clip_.reset();
  mesh_items_ = 0;
  width_ = width;
  height_ = height;
  background_ = background;
  finished_ = false;
}

void HeadlessRenderer::draw_meshes(const SceneView& scene) {
  if (scene.has_camera) mesh_items_ += scene.items.size();
}

void HeadlessRenderer::fill_rect(const Rect& rect, glm::vec4 colour, std::optional<Fill> fill) {
  commands_.push_back({DrawCommand::Kind::rect, rect, colour, fill, {}, {}, clip_});
}

void HeadlessRenderer::draw_text(const Rect& rect, std::string_view text, const TextStyle& style) {
  // The text is copied, because the caller's view may be gone by the time of the replay.
  commands_.push_back({DrawCommand::Kind::text, rect, style.colour, std::nullopt, std::string(text), style, clip_});
}

bool HeadlessRenderer::read_pixels(PixelImage& out, std::string& why) {
  if (!finished_) {
    why = "no frame has been drawn yet";
    return false;
  }
  SoftwareCanvas canvas(width_, height_, background_);
  for (const DrawCommand& c : commands_) {
    // Set for every command, also when it has no clip, so that one command's clip does not reach
    // the next.
    canvas.set_clip(c.clip);
    if (c.kind == DrawCommand::Kind::rect) {
      canvas.fill_rect(c.rect, c.colour, c.fill);
      continue;
    }
    // Checked only when a text command comes up, so a frame of rectangles alone needs no fonts; on
    // failure out stays untouched.
    if (!fonts_ || !fonts_->ok()) {
      why = fonts_ ? fonts_->error() : std::string("no fonts to draw text with");
      return false;
    }
    for (const PlacedLine& line : layout_text(*fonts_, c.rect, c.text, c.style)) {
      canvas.draw_bitmap(fonts_->render(line.text, c.style.size, c.style.bold), line.x, line.top, c.style.colour);
    }
  }
  out = canvas.take_image();
  return true;
}

}  // namespace eng
