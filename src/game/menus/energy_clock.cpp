#include "game/menus/energy_clock.h"

#include <charconv>
#include <chrono>
#include <ctime>
#include <limits>

namespace game {

namespace {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>;

constexpr std::uint64_t kKindLocal = std::uint64_t{1} << 63;
constexpr std::uint64_t kTicksMask = (std::uint64_t{1} << 62) - 1;

// Seconds the device's time zone is ahead of UTC at this moment.
std::int64_t local_offset_seconds(eng::DateTime at) {
  const std::time_t t = std::chrono::system_clock::to_time_t(at);
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  return local.tm_gmtoff;
}

}  // namespace

std::int64_t to_binary_date(eng::DateTime time) {
  std::int64_t ticks = std::chrono::floor<Ticks>(time.time_since_epoch()).count() + kUnixEpochTicks;
  if (ticks < 0) ticks = 0;
  if (ticks > kMaxDateTicks) ticks = kMaxDateTicks;
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) | kKindLocal);
}

std::optional<eng::DateTime> from_binary_date(std::int64_t value) {
  const auto bits = static_cast<std::uint64_t>(value);
  const auto kind = bits >> 62;
  auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
  if (ticks > kMaxDateTicks) return std::nullopt;
  std::int64_t unix_ticks = ticks - kUnixEpochTicks;
  if (kind == 0) {
    // An unspecified time is a wall-clock reading; take it in the device's current time zone.
    unix_ticks -= local_offset_seconds(std::chrono::system_clock::now()) * kTicksPerSecond;
  }
  // The clock counts in finer units than ticks over a shorter span; refuse what it cannot hold.
  using ClockDuration = eng::DateTime::duration;
  const auto max_ticks = std::chrono::floor<Ticks>(ClockDuration::max()).count();
  const auto min_ticks = std::chrono::ceil<Ticks>(ClockDuration::min()).count();
  if (unix_ticks > max_ticks || unix_ticks < min_ticks) return std::nullopt;
  return eng::DateTime(std::chrono::duration_cast<ClockDuration>(Ticks(unix_ticks)));
}

std::string binary_date_text(eng::DateTime time) { return std::to_string(to_binary_date(time)); }

std::optional<eng::DateTime> parse_binary_date_text(std::string_view text) {
  std::int64_t value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last || text.empty()) return std::nullopt;
  return from_binary_date(value);
}

}  // namespace game
