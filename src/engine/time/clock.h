#pragma once
// The local date-time, injectable so tests and the console can move it.

#include <algorithm>
#include <chrono>

namespace eng {

using DateTime = std::chrono::system_clock::time_point;

// How far shifts may move a clock in all, either way. Far beyond any test of waiting times, and
// far inside what a time point in nanoseconds holds (about 292 years from 1970).
inline constexpr std::chrono::seconds kLongestClockShift = std::chrono::hours(24 * 365 * 100);

// offset moved by amount, kept within kLongestClockShift either way.
inline std::chrono::seconds bounded_shift(std::chrono::seconds offset, std::chrono::seconds amount) {
  const auto limit = kLongestClockShift;
  const auto clamped = std::clamp(amount, -2 * limit, 2 * limit);
  return std::clamp(offset + clamped, -limit, limit);
}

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
  void shift(std::chrono::seconds amount) override { offset_ = bounded_shift(offset_, amount); }

 private:
  std::chrono::seconds offset_{};
};

// A clock that only moves when told to.
class FakeClock : public Clock {
 public:
  explicit FakeClock(DateTime start = DateTime(std::chrono::seconds(1'800'000'000))) : now_(start) {}
  DateTime now() const override { return now_ + offset_; }
  void shift(std::chrono::seconds amount) override { offset_ = bounded_shift(offset_, amount); }
  void set(DateTime value) {
    now_ = value;
    offset_ = {};
  }

 private:
  DateTime now_;
  std::chrono::seconds offset_{};
};

}  // namespace eng
