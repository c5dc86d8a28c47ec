/*
 * Opens an OpenGL 3.3 core context through EGL without a window and keeps one framebuffer in it to
 * draw into. create() works through display, API, config, context and optional pbuffer to a
 * current context, and stores the display, context and surface in the Egl struct as it obtains
 * them. An early return therefore leaves the destructor knowing what there is to undo.
 * framebuffer() issues GL calls, so the context must be current on the calling thread. The EGL
 * display is left initialised for the life of the process.
 */
#include "engine/render/gl/offscreen_context.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstring>

namespace eng::gl {

// The defaults mean "not made yet"; the destructor and framebuffer() test them before deleting.
// width and height describe the present renderbuffers and count only while fbo is non-zero.
struct OffscreenContext::Egl {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  EGLSurface surface = EGL_NO_SURFACE;
  GLuint fbo = 0;
  GLuint colour = 0;
  GLuint depth = 0;
  int width = 0;
  int height = 0;
};

namespace {

// Matches whole names in a space-separated list: a hit must begin at the start or after a space,
// and end at a space or the terminator. A bare strstr would also accept a longer name that merely
// contains this one. A null list, which eglQueryString returns on failure, holds no extension.
bool has_extension(const char* list, const char* name) {
  if (!list) return false;
  const std::size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)); p += n) {
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  }
  return false;
}

// eglGetError reports the calling thread's latest EGL call and then resets, so this must run
// before any other EGL call.
std::string egl_error(const char* what) {
  return std::string(what) + " failed (EGL error 0x" + [] {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(eglGetError()));
    return std::string(hex);
  }() + ")";
}

// The surfaceless platform needs no display server at all; the default display is the fallback.
EGLDisplay open_display() {
  const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (has_extension(client, "EGL_MESA_platform_surfaceless") && has_extension(client, "EGL_EXT_platform_base")) {
    EGLDisplay d = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    // A display that is found but does not initialise falls through to the default one below.
    if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
  }
  EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
  return EGL_NO_DISPLAY;
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::create(std::string& why) {
  std::unique_ptr<OffscreenContext> result(new OffscreenContext());
  result->egl_ = std::make_unique<Egl>();
  Egl& e = *result->egl_;
  e.display = open_display();
  if (e.display == EGL_NO_DISPLAY) {
    why = egl_error("opening an EGL display");
    return nullptr;
  }
  // The bound API is per thread and starts as OpenGL ES, so this must precede eglCreateContext.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    why = egl_error("eglBindAPI(OpenGL)");
    return nullptr;
  }
  // The pbuffer bit is needed because the fallback surface is made from this same config. No depth
  // size is asked for, since framebuffer() attaches its own depth buffer.
  const EGLint config_attributes[] = {EGL_SURFACE_TYPE,
                                      EGL_PBUFFER_BIT,
                                      EGL_RENDERABLE_TYPE,
                                      EGL_OPENGL_BIT,
                                      EGL_RED_SIZE,
                                      8,
                                      EGL_GREEN_SIZE,
                                      8,
                                      EGL_BLUE_SIZE,
                                      8,
                                      EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // The call can succeed and still match nothing, hence the separate test of count.
  if (!eglChooseConfig(e.display, config_attributes, &config, 1, &count) || count == 0) {
    why = egl_error("eglChooseConfig (no pbuffer OpenGL config)");
    return nullptr;
  }
  const EGLint context_attributes[] = {
      EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
      EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  e.context = eglCreateContext(e.display, config, EGL_NO_CONTEXT, context_attributes);
  if (e.context == EGL_NO_CONTEXT) {
    why = egl_error("eglCreateContext (OpenGL 3.3 core)");
    return nullptr;
  }
  // All drawing goes to our own framebuffer; the pbuffer only gives the context somewhere to be
  // current where surfaceless contexts are not offered.
  if (!has_extension(eglQueryString(e.display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
    const EGLint pbuffer_attributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    e.surface = eglCreatePbufferSurface(e.display, config, pbuffer_attributes);
    if (e.surface == EGL_NO_SURFACE) {
      why = egl_error("eglCreatePbufferSurface");
      return nullptr;
    }
  }
  // Where surfaceless contexts are offered, e.surface is still EGL_NO_SURFACE here.
  if (!eglMakeCurrent(e.display, e.surface, e.surface, e.context)) {
    why = egl_error("eglMakeCurrent");
    return nullptr;
  }
  return result;
}

OffscreenContext::~OffscreenContext() {
  if (!egl_ || egl_->display == EGL_NO_DISPLAY) return;
  Egl& e = *egl_;
  if (e.context != EGL_NO_CONTEXT) {
    // GL names can only be deleted with their context current, so the destructor takes it on its
    // own thread; it must not be current on another one then.
    eglMakeCurrent(e.display, e.surface, e.surface, e.context);
    if (e.fbo) glDeleteFramebuffers(1, &e.fbo);
    if (e.colour) glDeleteRenderbuffers(1, &e.colour);
    if (e.depth) glDeleteRenderbuffers(1, &e.depth);
    // EGL puts off destroying a context that is still current, so it is released first.
    eglMakeCurrent(e.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(e.display, e.context);
  }
  if (e.surface != EGL_NO_SURFACE) eglDestroySurface(e.display, e.surface);
  // The display stays initialised: terminating it unloads Mesa's driver, whose few start-up
  // allocations would then look leaked from an unknown module; the process ends soon after.
}

void OffscreenContext::make_current() { eglMakeCurrent(egl_->display, egl_->surface, egl_->surface, egl_->context); }

void load_driver_early() {
  // Never terminated: that would unload the driver again.
  open_display();
}

void OffscreenContext::release_current() {
  eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

// Reuses the framebuffer only on an exact size match: 640 by 360 after 1280 by 720 rebuilds it
// too, and the name returned earlier is then no longer valid. A rebuild leaves the new framebuffer
// bound, while a reuse binds nothing, so callers bind the returned name themselves.
unsigned OffscreenContext::framebuffer(int width, int height) {
  Egl& e = *egl_;
  if (e.fbo && e.width == width && e.height == height) return e.fbo;
  if (e.fbo) glDeleteFramebuffers(1, &e.fbo);
  if (e.colour) glDeleteRenderbuffers(1, &e.colour);
  if (e.depth) glDeleteRenderbuffers(1, &e.depth);
  e.width = width;
  e.height = height;
  glGenRenderbuffers(1, &e.colour);
  glBindRenderbuffer(GL_RENDERBUFFER, e.colour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &e.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, e.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &e.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, e.fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, e.colour);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, e.depth);
  return e.fbo;
}

}  // namespace eng::gl
