#pragma once
// A frame's drawing calls kept to be replayed later onto another renderer, and the renderer that
// keeps them. The game thread paints a frame through a RenderRecorder into a FrameRecording; the
// render thread replays it onto the real renderer while the game thread goes on to the next frame.
//
// A recording owns everything its calls refer to: the texts and sprite names sit in one arena, the
// 3D views are copies (a model's skinning matrices too, which the world overwrites next frame).
// Clearing a recording keeps all its buffers, so once a fight's frames have grown them, recording
// a frame allocates nothing.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/render/renderer.h"
#include "engine/render/scene_view.h"

namespace eng {

class FrameRecording {
 public:
  // Forgets the calls; keeps every buffer for the next frame.
  void clear();
  // Makes the calls again, in order, on renderer.
  void replay(Renderer& renderer) const;

  bool empty() const { return calls_.empty(); }
  std::size_t call_count() const { return calls_.size(); }
  // end_frame was recorded: the frame is whole.
  bool finished() const { return finished_; }

  // Bits a host sets on a frame for its own work once the frame is replayed; clear() zeroes them.
  std::uint32_t host_flags = 0;

  void begin_frame(int width, int height, glm::vec4 background);
  void draw_meshes(const SceneView& scene);
  void fill_rect(const Rect& rect, glm::vec4 colour, std::optional<Fill> fill);
  void draw_image(const Rect& rect, std::string_view sprite, glm::vec4 colour, std::optional<Fill> fill);
  void draw_text(const Rect& rect, std::string_view text, const TextStyle& style);
  void set_clip(std::optional<Rect> clip);
  void end_frame();
  void set_quality(const RenderQuality& quality);

 private:
  enum class Kind : std::uint8_t {
    begin_frame,
    draw_meshes,
    fill_rect,
    draw_image,
    draw_text,
    set_clip,
    end_frame,
    set_quality
  };
  // One call with its arguments; which fields count depends on kind.
  struct Call {
    Kind kind = Kind::end_frame;
    Rect rect;
    glm::vec4 colour{1.0f};
    std::optional<Fill> fill;
    std::optional<Rect> clip;
    TextStyle style;
    RenderQuality quality;
    int width = 0;
    int height = 0;
    std::uint32_t text_at = 0;  // a text or sprite name in the arena
    std::uint32_t text_size = 0;
    std::uint32_t scene = 0;  // index into scenes_
  };

  std::string_view text(const Call& call) const { return {arena_.data() + call.text_at, call.text_size}; }
  std::uint32_t keep_text(std::string_view text);
  // A new call of that kind over rect, with its text (a sprite's name or the text) kept.
  Call& text_call(Kind kind, const Rect& rect, std::string_view text);
  // A copy of skin that lives as long as this frame's recording.
  const std::vector<glm::mat4>* keep_skin(const std::vector<glm::mat4>& skin);

  std::vector<Call> calls_;
  std::string arena_;
  // Scenes and skins are kept beyond their counts, buffers and all, for the frames after. A deque
  // never moves its elements, so the skin pointers handed out stay valid while the frame records.
  std::deque<SceneView> scenes_;
  std::size_t scene_count_ = 0;
  std::deque<std::vector<glm::mat4>> skins_;
  std::size_t skin_count_ = 0;
  bool finished_ = false;
};

// A Renderer that draws nothing: it records every call into a FrameRecording, to be replayed
// elsewhere. It cannot be read back, and counts no draw calls of its own.
class RenderRecorder : public Renderer {
 public:
  // Records into recording from now on (it must outlive the calls made until the next switch).
  void record_into(FrameRecording& recording) { recording_ = &recording; }
  FrameRecording* recording() const { return recording_; }

  // begin_frame starts the recording afresh.
  void begin_frame(int width, int height, glm::vec4 background) override;
  void draw_meshes(const SceneView& scene) override;
  void fill_rect(const Rect& rect, glm::vec4 colour, std::optional<Fill> fill = std::nullopt) override;
  void draw_image(const Rect& rect, std::string_view sprite, glm::vec4 colour,
                  std::optional<Fill> fill = std::nullopt) override;
  void draw_text(const Rect& rect, std::string_view text, const TextStyle& style) override;
  void set_clip(std::optional<Rect> clip) override;
  void end_frame() override;
  // Kept as a call of the next frame recorded, ahead of its begin_frame.
  void set_quality(const RenderQuality& quality) override;
  // The quality set last, as the frame being painted will be drawn with it.
  RenderQuality quality() const override { return current_quality_; }
  bool read_pixels(PixelImage& out, std::string& why) override;

 private:
  FrameRecording* recording_ = nullptr;
  std::optional<RenderQuality> quality_;
  RenderQuality current_quality_;
};

}  // namespace eng
