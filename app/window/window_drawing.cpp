#include "window/window_drawing.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/core/thread_cpu_clock.h"
#include "engine/render/gl/gl_renderer.h"
#include "window/sdl_window.h"

namespace app {

namespace {

// Set on a recorded frame drawn while the loading card shows.
constexpr std::uint32_t kLoadingCard = 1;

}  // namespace

// The window as the render thread sees it: its context, taken and let go on that thread, and its swap.
class WindowDrawing::Surface : public eng::RenderSurface {
 public:
  explicit Surface(SdlWindow& window) : window_(window) {}
  void attach() override { attached_ = window_.make_current(); }
  void present() override { window_.present(); }
  void detach() override { window_.release_current(); }
  // Read after the render thread ran something: it has the context.
  bool attached() const { return attached_; }

 private:
  SdlWindow& window_;
  bool attached_ = false;
};

std::unique_ptr<WindowDrawing> WindowDrawing::create(SdlWindow& window, eng::FontLibrary& fonts,
                                                     eng::PictureLoader pictures, bool threaded, std::string& why) {
  std::unique_ptr<eng::gl::GlRenderer> renderer = eng::gl::GlRenderer::create(fonts, std::move(pictures), why);
  if (!renderer) return nullptr;
  std::unique_ptr<WindowDrawing> drawing(new WindowDrawing(window, std::move(renderer)));
  if (threaded) {
    drawing->surface_ = std::make_unique<Surface>(window);
    window.release_current();
    WindowDrawing* self = drawing.get();
    drawing->thread_ = std::make_unique<eng::RenderThread>(
        *drawing->surface_, *drawing->renderer_, [self](eng::Renderer&, const eng::FrameRecording& frame) {
          self->frame_end(*self->renderer_, (frame.host_flags & kLoadingCard) != 0);
        });
    // Nothing drawn yet: once the thread has run this, it has tried to take the context.
    drawing->thread_->run([](eng::Renderer&) {});
    if (!drawing->surface_->attached()) {
      // A driver that will not move the context: the frames are drawn here instead.
      drawing->thread_->stop();
      drawing->thread_.reset();
      if (!window.make_current()) {
        why = "the window's GL context cannot be made current again";
        return nullptr;
      }
      drawing->error_ = "the render thread cannot take the window's GL context; drawing on the main thread";
    }
  }
  return drawing;
}

WindowDrawing::WindowDrawing(SdlWindow& window, std::unique_ptr<eng::gl::GlRenderer> renderer)
    : window_(window), renderer_(std::move(renderer)) {}

WindowDrawing::~WindowDrawing() {
  if (thread_) {
    // The renderer's GL objects go while the context is still current on the render thread.
    thread_->run([this](eng::Renderer&) { renderer_.reset(); });
    thread_->stop();
    window_.make_current();
  }
}

eng::Renderer& WindowDrawing::canvas() {
  if (!thread_) return *renderer_;
  recorder_.record_into(thread_->recording());
  return recorder_;
}

void WindowDrawing::painted(bool loading_card) {
  if (!thread_) {
    frame_end(*renderer_, loading_card);
  } else if (loading_card) {
    thread_->recording().host_flags |= kLoadingCard;
  }
}

void WindowDrawing::frame_end(eng::gl::GlRenderer& renderer, bool loading_card) {
  // The world's shaders are linked while the loading card shows, so that a level's first frame
  // does not wait for them and the menus never hold them.
  if (loading_card) renderer.prepare_world();
  if (std::string error = renderer.take_error(); !error.empty()) {
    std::lock_guard lock(error_mutex_);
    error_ = std::move(error);
  }
  draw_calls_ = renderer.draw_calls();
  vertices_ = renderer.vertices();
}

WindowDrawing::Shown WindowDrawing::show() {
  if (thread_) {
    // All of it is the wait for the render thread to finish the frame before.
    const double waited = thread_->submit();
    return {waited, waited};
  }
  const auto began = std::chrono::steady_clock::now();
  const double cpu_began = eng::thread_cpu_seconds();
  window_.present();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  return {seconds, std::clamp(seconds - (eng::thread_cpu_seconds() - cpu_began), 0.0, seconds)};
}

bool WindowDrawing::screenshot(const std::function<void(eng::Renderer&)>& paint, eng::PixelImage& out,
                               std::string& why) {
  if (!thread_) {
    paint(*renderer_);
    return renderer_->read_pixels(out, why);
  }
  // Recorded aside, so that the frame being recorded for the screen is left as it is.
  eng::FrameRecording* const recording = recorder_.recording();
  recorder_.record_into(screenshot_);
  paint(recorder_);
  if (recording) recorder_.record_into(*recording);
  bool read = false;
  thread_->run([&](eng::Renderer&) {
    screenshot_.replay(*renderer_);
    read = renderer_->read_pixels(out, why);
  });
  return read;
}

void WindowDrawing::settle() {
  if (thread_) thread_->wait_idle();
}

int WindowDrawing::draw_calls() const { return draw_calls_; }

long long WindowDrawing::vertices() const { return vertices_; }

std::string WindowDrawing::take_error() {
  std::lock_guard lock(error_mutex_);
  return std::exchange(error_, {});
}

std::optional<eng::RenderThreadTimings> WindowDrawing::take_thread_timings() {
  if (!thread_) return std::nullopt;
  return thread_->take_timings();
}

}  // namespace app
