#pragma once
// A thread of its own for the graphics driver: the game thread records each frame (RenderRecorder)
// and hands it over; the render thread replays it onto the real renderer and shows it, while the
// game thread goes on with the next frame. The recordings are double buffered and at most one
// frame is in flight: handing over a frame waits only while the render thread is still on the one
// before. Everything that must ask the renderer something (a read-back, a count, a shader to
// link) goes through run(), which waits for the frame in flight and runs on the render thread.
//
// The renderer and the surface are used on the render thread only, from attach() to detach();
// whoever made them must not touch them meanwhile.

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/render/frame_recording.h"

namespace eng {

class Renderer;

// What the render thread draws on and shows: a window's GL context and its swap.
class RenderSurface {
 public:
  virtual ~RenderSurface() = default;
  // On the render thread before anything is drawn: makes the context current there.
  virtual void attach() = 0;
  // Shows the frame just replayed.
  virtual void present() = 0;
  // On the render thread as it stops: the context is current nowhere afterwards.
  virtual void detach() = 0;
};

// Where the render thread's time went over the frames it showed, in seconds summed.
struct RenderThreadTimings {
  std::int64_t frames = 0;
  double replaying = 0.0;          // handing the frame's calls to the driver
  double replaying_waiting = 0.0;  // of it, asleep: waiting for the driver's own threads
  double present = 0.0;            // the swap
  double present_waiting = 0.0;    // of it, asleep
  double total() const { return replaying + present; }
};

class RenderThread {
 public:
  // Runs on the render thread after each frame is replayed, before it is shown: the place to read
  // the renderer's counts of that frame or to act on the recording's host flags.
  using FrameEnd = std::function<void(Renderer&, const FrameRecording&)>;

  // Starts the thread, which attaches the surface at once.
  RenderThread(RenderSurface& surface, Renderer& renderer, FrameEnd frame_end = {});
  // Stops the thread after the frame in flight (see stop()).
  ~RenderThread();
  RenderThread(const RenderThread&) = delete;
  RenderThread& operator=(const RenderThread&) = delete;

  // The recording the game thread fills now; the render thread never reads it until submit().
  FrameRecording& recording() { return recordings_[recording_]; }
  // Hands recording() over to be replayed and shown, and switches to the other buffer; first waits
  // while the frame handed over before is still being drawn. Returns the seconds it waited.
  double submit();
  // Waits until every frame handed over has been shown.
  void wait_idle();
  // Runs work on the render thread with the renderer once the frame in flight is shown, and
  // returns when it has run; an exception it throws comes out here.
  void run(const std::function<void(Renderer&)>& work);
  // The render thread's time over the frames shown since the last call (waits for the frame in
  // flight first, so that it is counted).
  RenderThreadTimings take_timings();
  // Shows the frame in flight, detaches the surface and joins the thread; nothing may be handed
  // over afterwards. Called again it does nothing.
  void stop();

 private:
  void loop();
  void show(const FrameRecording& frame);
  // Waits, holding lock, until no frame and no work is pending.
  void wait_until_idle(std::unique_lock<std::mutex>& lock);

  RenderSurface& surface_;
  Renderer& renderer_;
  FrameEnd frame_end_;
  FrameRecording recordings_[2];
  int recording_ = 0;  // the game thread's buffer; the other is the render thread's

  std::mutex mutex_;
  std::condition_variable wake_;           // to the render thread: a frame, work, or stop
  std::condition_variable done_;           // to the game thread: the frame or the work is done
  const FrameRecording* frame_ = nullptr;  // handed over, not yet shown
  const std::function<void(Renderer&)>* work_ = nullptr;
  std::exception_ptr work_failed_;
  bool stopping_ = false;
  RenderThreadTimings timings_;
  std::thread thread_;
};

}  // namespace eng
