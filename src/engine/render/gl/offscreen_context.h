#pragma once
// An OpenGL 3.3 core context without a window (EGL on Mesa: the surfaceless platform, else the
// default display with a tiny pbuffer), and a framebuffer in it to draw frames of any size into.
// Headless screenshots and the renderer's own tests draw through it exactly what the window
// would show.

#include <memory>
#include <string>

namespace eng::gl {

class OffscreenContext {
 public:
  // Makes the context current; null with the reason in why when no GL can be had.
  static std::unique_ptr<OffscreenContext> create(std::string& why);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  void make_current();
  // Lets go of the context on the calling thread, so that another thread can make it current
  // (a context made on a thread at start-up and drawn with on the main thread).
  void release_current();
  // The framebuffer (GL name) of at least width by height pixels, remade when the size changes.
  unsigned framebuffer(int width, int height);

 private:
  OffscreenContext() = default;
  struct Egl;
  std::unique_ptr<Egl> egl_;
};

// Loads the GL driver (on Mesa also its shader compiler, most of the driver's start-up) on the
// calling thread by opening an EGL display that stays open to the end, so that a window opening
// its own context meanwhile on another thread finds the driver's libraries loaded. Does nothing
// where EGL has no display.
void load_driver_early();

}  // namespace eng::gl
