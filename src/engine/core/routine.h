#pragma once
// Routines: C++20 coroutines started on a component and resumed by the world at fixed points of
// the frame. Each wait names its clock:
//
//   co_await eng::seconds(2.0f);           // game time: stretched by time_scale, frozen at 0
//   co_await eng::realtime_seconds(0.5f);  // real time: ignores time_scale
//   co_await eng::next_frame();            // after the per-frame steps of the next frame
//   co_await eng::end_of_frame();          // after drawing, in this frame
//   co_await eng::wait_until([&] { return done; });
//
// A routine belongs to the component that started it: it stops when that component's object is
// deactivated or destroyed, and with stop_all_routines().

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace eng {

class RoutineScheduler;

enum class WaitKind { none, game_time, real_time, next_frame, end_of_frame, until };

struct Wait {
  WaitKind kind = WaitKind::none;
  double deadline = 0.0;          // game or real time, for the timed kinds
  std::uint64_t after_frame = 0;  // for next_frame: resumes once the frame counter passes this
  std::function<bool()> condition;
};

class Routine {
 public:
  struct promise_type {
    Wait wait;
    RoutineScheduler* scheduler = nullptr;
    std::exception_ptr failure;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }
    // Frames come from free lists kept per size (routine_frames.cpp): a routine started in a
    // steady game reuses the frame of one that ended instead of allocating.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Hands the coroutine to the scheduler, which then owns it.
  Handle release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

// The clocks a waiting routine is measured against; the world implements it.
class RoutineScheduler {
 public:
  virtual double game_time() const = 0;
  virtual double real_time() const = 0;
  virtual std::uint64_t frame_count() const = 0;

 protected:
  ~RoutineScheduler() = default;
};

namespace detail {
struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0.0;
  std::function<bool()> condition;

  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) {
    auto& promise = handle.promise();
    RoutineScheduler& clocks = *promise.scheduler;
    Wait wait;
    wait.kind = kind;
    if (kind == WaitKind::game_time) wait.deadline = clocks.game_time() + seconds;
    if (kind == WaitKind::real_time) wait.deadline = clocks.real_time() + seconds;
    wait.after_frame = clocks.frame_count();
    wait.condition = std::move(condition);
    promise.wait = std::move(wait);
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Waits the given seconds of game time (scaled by time_scale).
inline detail::WaitAwaiter seconds(float s) { return {WaitKind::game_time, s, {}}; }
// Waits the given seconds of real time (not scaled).
inline detail::WaitAwaiter realtime_seconds(float s) { return {WaitKind::real_time, s, {}}; }
// Waits until after the per-frame steps of the next frame.
inline detail::WaitAwaiter next_frame() { return {WaitKind::next_frame, 0.0, {}}; }
// Waits until the end of the current frame, after drawing.
inline detail::WaitAwaiter end_of_frame() { return {WaitKind::end_of_frame, 0.0, {}}; }
// Waits until the condition holds, checked once per frame after the per-frame steps.
inline detail::WaitAwaiter wait_until(std::function<bool()> condition) {
  return {WaitKind::until, 0.0, std::move(condition)};
}

}  // namespace eng
