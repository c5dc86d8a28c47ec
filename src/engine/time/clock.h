#pragma once
// The local date-time, injectable so tests and the console can move it.

#include <chrono>

namespace eng {

using DateTime = std::chrono::system_clock::time_point;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime now() const = 0;
  // Moves the clock forward (or back, with a negative amount) from now on.
  virtual void shift(std::chrono::seconds amount) = 0;
};

// The machine's clock plus the shifts asked for.
class SystemClock : public Clock {
 public:
  DateTime now() const override { return std::chrono::system_clock::now() + offset_; }
  void shift(std::chrono::seconds amount) override { offset_ += amount; }

 private:
  std::chrono::system_clock::duration offset_{};
};

// A clock that only moves when told to.
class FakeClock : public Clock {
 public:
  explicit FakeClock(DateTime start = DateTime(std::chrono::seconds(1'800'000'000))) : now_(start) {}
  DateTime now() const override { return now_; }
  void shift(std::chrono::seconds amount) override { now_ += amount; }
  void set(DateTime value) { now_ = value; }

 private:
  DateTime now_;
};

}  // namespace eng
