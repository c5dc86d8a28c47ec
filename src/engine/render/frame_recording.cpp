/*
 * Stores renderer calls as a flat list of tagged entries and makes them again later on another
 * renderer. RenderRecorder hands each drawing call to its current FrameRecording and drops it
 * while none is set. An entry holds small arguments itself and refers to larger ones by position:
 * an offset into the text arena or an index into the scene pool. The pools are reused from frame
 * to frame, so their counts, not their sizes, tell which elements belong to the current frame.
 * begin_frame on the recorder must come first, since it clears what the last frame left.
 */
#include "engine/render/frame_recording.h"

#include <limits>
#include <stdexcept>
#include <utility>

namespace eng {

void FrameRecording::clear() {
  calls_.clear();
  arena_.clear();
  // The scenes stay with their contents: assigning the next frame's over them reuses their
  // lists. Their models are let go at once, so that a model the world dropped is not held.
  for (std::size_t i = 0; i < scene_count_; ++i) scenes_[i].models.clear();
  scene_count_ = 0;
  skin_count_ = 0;
  finished_ = false;
  host_flags = 0;
}

// Returns an offset, not a pointer, because a later append may move the arena. With 5 bytes
// already stored, a 2-byte text lands at 5 and the arena grows to 7.
std::uint32_t FrameRecording::keep_text(std::string_view text) {
  // Bounding the sum also bounds both parts, so the 32-bit casts of the offset here and of the
  // length in text_call lose nothing.
  if (arena_.size() + text.size() > std::numeric_limits<std::uint32_t>::max())
    throw std::length_error("a frame's texts are too long to record");
  const auto at = static_cast<std::uint32_t>(arena_.size());
  arena_.append(text);
  return at;
}

const std::vector<glm::mat4>* FrameRecording::keep_skin(const std::vector<glm::mat4>& skin) {
  // The pool grows only when all its elements are taken: with 3 skins and a count of 3 a fourth is
  // added, while with a count of 1 the second is overwritten.
  if (skin_count_ == skins_.size()) skins_.emplace_back();
  std::vector<glm::mat4>& copy = skins_[skin_count_++];
  copy.assign(skin.begin(), skin.end());
  return &copy;
}

void FrameRecording::begin_frame(int width, int height, glm::vec4 background) {
  Call& call = calls_.emplace_back();
  call.kind = Kind::begin_frame;
  call.width = width;
  call.height = height;
  call.colour = background;
}

// The reference returned points into calls_ and lasts only until the next call is added, so
// callers fill in their remaining fields at once.
FrameRecording::Call& FrameRecording::text_call(Kind kind, const Rect& rect, std::string_view text) {
  // Kept before the entry is added, so a text that is too long throws without leaving a
  // half-filled call in the list.
  const std::uint32_t at = keep_text(text);
  Call& call = calls_.emplace_back();
  call.kind = kind;
  call.rect = rect;
  call.text_at = at;
  call.text_size = static_cast<std::uint32_t>(text.size());
  return call;
}

void FrameRecording::draw_meshes(const SceneView& scene) {
  if (scene_count_ == scenes_.size()) scenes_.emplace_back();
  SceneView& copy = scenes_[scene_count_];
  // Copies the skin pointers as they are, so until the loop below redirects them they still point
  // at the caller's matrices.
  copy = scene;
  // The world rewrites its skinning matrices next frame, while this one may still be replayed.
  for (ModelDrawItem& model : copy.models) {
    if (model.skin) model.skin = keep_skin(*model.skin);
  }
  Call& call = calls_.emplace_back();
  call.kind = Kind::draw_meshes;
  // Stores the index before raising the count: the first scene of a frame gets 0.
  call.scene = static_cast<std::uint32_t>(scene_count_++);
}

void FrameRecording::fill_rect(const Rect& rect, glm::vec4 colour, std::optional<Fill> fill) {
  Call& call = calls_.emplace_back();
  call.kind = Kind::fill_rect;
  call.rect = rect;
  call.colour = colour;
  call.fill = fill;
}

void FrameRecording::draw_image(const Rect& rect, std::string_view sprite, glm::vec4 colour, std::optional<Fill> fill) {
  Call& call = text_call(Kind::draw_image, rect, sprite);
  call.colour = colour;
  call.fill = fill;
}

void FrameRecording::draw_text(const Rect& rect, std::string_view text, const TextStyle& style) {
  Call& call = text_call(Kind::draw_text, rect, text);
  call.style = style;
}

void FrameRecording::set_clip(std::optional<Rect> clip) {
  Call& call = calls_.emplace_back();
  call.kind = Kind::set_clip;
  call.clip = clip;
}

void FrameRecording::end_frame() {
  calls_.emplace_back().kind = Kind::end_frame;
  finished_ = true;
}

void FrameRecording::set_quality(const RenderQuality& quality) {
  Call& call = calls_.emplace_back();
  call.kind = Kind::set_quality;
  call.quality = quality;
}

// The renderer is handed views and references into this recording's own buffers, so it must not be
// cleared or recorded into while this runs.
void FrameRecording::replay(Renderer& renderer) const {
  for (const Call& call : calls_) {
    switch (call.kind) {
      case Kind::begin_frame: renderer.begin_frame(call.width, call.height, call.colour); break;
      case Kind::draw_meshes: renderer.draw_meshes(scenes_[call.scene]); break;
      case Kind::fill_rect: renderer.fill_rect(call.rect, call.colour, call.fill); break;
      case Kind::draw_image: renderer.draw_image(call.rect, text(call), call.colour, call.fill); break;
      case Kind::draw_text: renderer.draw_text(call.rect, text(call), call.style); break;
      case Kind::set_clip: renderer.set_clip(call.clip); break;
      case Kind::end_frame: renderer.end_frame(); break;
      case Kind::set_quality: renderer.set_quality(call.quality); break;
    }
  }
}

void RenderRecorder::begin_frame(int width, int height, glm::vec4 background) {
  if (!recording_) return;
  recording_->clear();
  // The exchange empties quality_, so a held quality enters one frame only. With no recording set,
  // the early return above leaves it held.
  if (quality_) recording_->set_quality(*std::exchange(quality_, std::nullopt));
  recording_->begin_frame(width, height, background);
}

void RenderRecorder::draw_meshes(const SceneView& scene) {
  if (recording_) recording_->draw_meshes(scene);
}

void RenderRecorder::fill_rect(const Rect& rect, glm::vec4 colour, std::optional<Fill> fill) {
  if (recording_) recording_->fill_rect(rect, colour, fill);
}

void RenderRecorder::draw_image(const Rect& rect, std::string_view sprite, glm::vec4 colour, std::optional<Fill> fill) {
  if (recording_) recording_->draw_image(rect, sprite, colour, fill);
}

void RenderRecorder::draw_text(const Rect& rect, std::string_view text, const TextStyle& style) {
  if (recording_) recording_->draw_text(rect, text, style);
}

void RenderRecorder::set_clip(std::optional<Rect> clip) {
  if (recording_) recording_->set_clip(clip);
}

void RenderRecorder::end_frame() {
  if (recording_) recording_->end_frame();
}

void RenderRecorder::set_quality(const RenderQuality& quality) {
  current_quality_ = quality;
  // Between frames it waits for the next one, whose begin_frame would otherwise clear it away.
  if (recording_ && !recording_->empty() && !recording_->finished()) {
    // Within a frame it takes its place among the other calls, so replay changes the quality at
    // the same point.
    recording_->set_quality(quality);
  } else {
    // A second quality set before the next frame replaces the first, so only the last one is
    // recorded.
    quality_ = quality;
  }
}

bool RenderRecorder::read_pixels(PixelImage&, std::string& why) {
  why = "a recorded frame has no pixels until it is replayed";
  return false;
}

}  // namespace eng
