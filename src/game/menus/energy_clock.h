#pragma once
// The energy clock's stored form: a date-time as a signed 64-bit value in the common binary
// date layout, written as decimal text. Bits 0-61 count 100 ns ticks since 0001-01-01 00:00:00,
// bits 62-63 give the kind: 0 unspecified (ticks are a wall-clock time), 1 UTC, 2 local. Local
// times are kept as their UTC tick count with bit 63 set, so the text of a local time is negative.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/time/clock.h"

namespace game {

inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
// Ticks from 0001-01-01 to 1970-01-01.
inline constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
// Ticks of 9999-12-31 23:59:59.9999999, the last moment of the calendar.
inline constexpr std::int64_t kMaxDateTicks = 3'155'378'975'999'999'999;

// The local-kind binary value of a moment.
std::int64_t to_binary_date(eng::DateTime time);
// The moment of a binary value; nothing when it lies outside the calendar or the clock's range.
std::optional<eng::DateTime> from_binary_date(std::int64_t value);

// The decimal text stored for a moment.
std::string binary_date_text(eng::DateTime time);
// The moment of a stored text; nothing when the text is not a whole decimal 64-bit number or
// names no representable moment.
std::optional<eng::DateTime> parse_binary_date_text(std::string_view text);

}  // namespace game
