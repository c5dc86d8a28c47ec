/*
 * Runs the render thread's loop and the game thread's side of the handshake with it. submit and
 * run each leave a pointer under mutex_ and signal wake_; loop carries out the job unlocked,
 * clears the pointer and signals done_. A pointer that is still set therefore means the job is
 * pending or running, and that is what the waiting calls test. Since they wait for the render
 * thread, they must not be called from it, for instance in the frame-end callback.
 */
#include "engine/render/render_thread.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/core/thread_cpu_clock.h"
#include "engine/render/renderer.h"

namespace eng {

// thread_ is declared last in the class, so the mutex, conditions and buffers exist before loop
// starts using them.
RenderThread::RenderThread(RenderSurface& surface, Renderer& renderer, FrameEnd frame_end)
    : surface_(surface), renderer_(renderer), frame_end_(std::move(frame_end)), thread_([this] { loop(); }) {}

RenderThread::~RenderThread() { stop(); }

double RenderThread::submit() {
  const auto began = std::chrono::steady_clock::now();
  {
    std::unique_lock lock(mutex_);
    wait_until_idle(lock);
    frame_ = &recordings_[recording_];
  }
  wake_.notify_one();
  // The other buffer was shown before the frame just handed over was even recorded.
  recording_ ^= 1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

void RenderThread::wait_idle() {
  std::unique_lock lock(mutex_);
  wait_until_idle(lock);
}

void RenderThread::wait_until_idle(std::unique_lock<std::mutex>& lock) {
  done_.wait(lock, [this] { return (!frame_ && !work_) || !thread_.joinable(); });
}

void RenderThread::run(const std::function<void(Renderer&)>& work) {
  std::unique_lock lock(mutex_);
  wait_until_idle(lock);
  if (!thread_.joinable()) {
    work(renderer_);  // stopped: the renderer is this thread's again
    return;
  }
  // The address is enough, as the caller stays blocked below until the work has run.
  work_ = &work;
  wake_.notify_one();
  done_.wait(lock, [this] { return !work_; });
  // The exchange empties the slot, so a later run does not throw the same exception again.
  if (work_failed_) std::rethrow_exception(std::exchange(work_failed_, nullptr));
}

RenderThreadTimings RenderThread::take_timings() {
  std::unique_lock lock(mutex_);
  wait_until_idle(lock);
  return std::exchange(timings_, RenderThreadTimings{});
}

void RenderThread::stop() {
  if (!thread_.joinable()) return;
  {
    // Set under the mutex so that the flag cannot slip in between the loop's test and its sleep,
    // which would lose the wake-up.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
  // Whoever waits for a frame now finds the thread gone rather than waiting for ever.
  done_.notify_all();
}

void RenderThread::loop() {
  surface_.attach();
  std::unique_lock lock(mutex_);
  for (;;) {
    // Stopping is acted on only when neither work nor a frame is pending, so a frame already
    // handed over is still shown.
    wake_.wait(lock, [this] { return frame_ || work_ || stopping_; });
    if (work_) {
      const std::function<void(Renderer&)>& work = *work_;
      lock.unlock();
      std::exception_ptr failed;
      try {
        work(renderer_);
      } catch (...) {
        failed = std::current_exception();
      }
      lock.lock();
      work_failed_ = failed;
      work_ = nullptr;
      done_.notify_all();
    } else if (frame_) {
      const FrameRecording& frame = *frame_;
      // frame_ stays set while unlocked; that keeps submit from handing over this buffer's
      // successor too early.
      lock.unlock();
      show(frame);
      lock.lock();
      frame_ = nullptr;
      done_.notify_all();
    } else {
      break;  // stopping, with nothing left to show
    }
  }
  lock.unlock();
  surface_.detach();
}

void RenderThread::show(const FrameRecording& frame) {
  using Clock = std::chrono::steady_clock;
  const auto seconds = [](Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
  };
  const auto began = Clock::now();
  const double cpu_began = thread_cpu_seconds();
  frame.replay(renderer_);
  if (frame_end_) frame_end_(renderer_, frame);
  const auto replayed = Clock::now();
  const double cpu_replayed = thread_cpu_seconds();
  // A frame cut short (the game thread stopped painting midway) is replayed for its resources
  // but never shown.
  if (frame.finished()) surface_.present();
  const auto shown = Clock::now();
  const double replaying = seconds(began, replayed);
  const double presenting = seconds(replayed, shown);
  const double present_cpu = thread_cpu_seconds() - cpu_replayed;
  // Entered without the lock, which is taken only for the sums. They are updated before loop
  // clears frame_, so take_timings counts this frame.
  std::lock_guard guard(mutex_);
  if (!frame.finished()) return;
  timings_.frames += 1;
  timings_.replaying += replaying;
  // Wall time less processor time is time asleep: 10 ms with 3 ms of processor time gives 7. The
  // clamp absorbs small disagreements between the two clocks.
  timings_.replaying_waiting += std::max(0.0, replaying - (cpu_replayed - cpu_began));
  timings_.present += presenting;
  timings_.present_waiting += std::max(0.0, presenting - present_cpu);
}

}  // namespace eng
