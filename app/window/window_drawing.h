#pragma once
// How the window's frames reach the screen, one of two ways behind one face:
//   on a render thread (the default): the game thread paints each frame into a recording and hands
//     it over; the render thread owns the GL context, replays the frame onto the GL renderer and
//     swaps, while the game thread runs the next frame. The driver's vertex work and its waits for
//     its own threads then happen off the game thread.
//   directly: the frame is painted onto the GL renderer and swapped on the game thread.
// The fonts and the picture loader belong to the GL renderer, and so to whichever thread draws:
// nothing on the game thread measures text or reads pictures.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/render/frame_recording.h"
#include "engine/render/render_thread.h"
#include "engine/render/renderer.h"

namespace eng {
class FontLibrary;
namespace gl {
class GlRenderer;
}
}  // namespace eng

namespace app {

class SdlWindow;

class WindowDrawing {
 public:
  // The game thread's time handing a frame to the screen: the swap, or the wait for the render
  // thread to take it; waiting is the part spent asleep.
  struct Shown {
    double seconds = 0.0;
    double waiting = 0.0;
  };

  // Needs the window's GL context current on this thread; with threaded, the context moves to the
  // render thread. Null with the reason in why when the renderer cannot be made.
  static std::unique_ptr<WindowDrawing> create(SdlWindow& window, eng::FontLibrary& fonts, eng::PictureLoader pictures,
                                               bool threaded, std::string& why);
  // Stops the render thread, lets the renderer go while its context is current, and leaves the
  // context current on this thread again.
  ~WindowDrawing();
  WindowDrawing(const WindowDrawing&) = delete;
  WindowDrawing& operator=(const WindowDrawing&) = delete;

  bool threaded() const { return thread_ != nullptr; }
  // What this frame is painted onto (a recorder when threaded).
  eng::Renderer& canvas();
  // After a frame was painted onto canvas(); while the loading card shows, the world's shaders are
  // linked one a frame.
  void painted(bool loading_card);
  // Shows the frame painted: swaps it, or hands it to the render thread (which swaps it).
  Shown show();
  // Paints a frame with paint and reads it back without showing it.
  bool screenshot(const std::function<void(eng::Renderer&)>& paint, eng::PixelImage& out, std::string& why);
  // Waits until every frame handed over is on the screen (the counts below are then of the last).
  void settle();
  // The draw calls and vertices of the last frame finished.
  int draw_calls() const;
  long long vertices() const;
  // Why a world shader could not be linked, once; empty when none failed.
  std::string take_error();
  // The render thread's time since the last call; nothing when drawing directly.
  std::optional<eng::RenderThreadTimings> take_thread_timings();

 private:
  WindowDrawing(SdlWindow& window, std::unique_ptr<eng::gl::GlRenderer> renderer);
  // On the thread that draws, after each frame.
  void frame_end(eng::gl::GlRenderer& renderer, bool loading_card);

  class Surface;
  SdlWindow& window_;
  std::unique_ptr<eng::gl::GlRenderer> renderer_;
  std::unique_ptr<Surface> surface_;
  std::unique_ptr<eng::RenderThread> thread_;
  eng::RenderRecorder recorder_;
  eng::FrameRecording screenshot_;  // a frame read back, never shown
  std::atomic<int> draw_calls_{0};
  std::atomic<long long> vertices_{0};
  std::mutex error_mutex_;
  std::string error_;
};

}  // namespace app
