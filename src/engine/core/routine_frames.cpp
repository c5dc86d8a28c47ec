#include <array>
#include <cstddef>
#include <new>
#include <utility>

#include "engine/core/routine.h"

namespace eng {

namespace {

// Frames are pooled in 64-byte size classes up to 4 KiB; bigger ones go straight to the heap.
constexpr std::size_t kStep = 64;
constexpr std::size_t kClasses = 64;

struct FreeFrame {
  FreeFrame* next;
};

// One pool per thread: routines run on the thread of their world. Frames freed after the pool
// itself has gone (a world destroyed during thread exit) go back to the heap.
thread_local bool t_pool_alive = false;

struct FramePool {
  std::array<FreeFrame*, kClasses> free{};
  FramePool() { t_pool_alive = true; }
  ~FramePool() {
    t_pool_alive = false;
    for (FreeFrame*& list : free) {
      while (list) ::operator delete(std::exchange(list, list->next));
    }
  }
};

thread_local FramePool t_pool;

std::size_t size_class(std::size_t size) { return (size + kStep - 1) / kStep; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  const std::size_t k = size_class(size);
  if (k >= kClasses) return ::operator new(size);
  FramePool& pool = t_pool;
  if (FreeFrame* frame = pool.free[k]) {
    pool.free[k] = frame->next;
    return frame;
  }
  return ::operator new(k* kStep);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  const std::size_t k = size_class(size);
  if (k >= kClasses || !t_pool_alive) {
    ::operator delete(frame);
    return;
  }
  auto* free = static_cast<FreeFrame*>(frame);
  free->next = t_pool.free[k];
  t_pool.free[k] = free;
}

}  // namespace eng
