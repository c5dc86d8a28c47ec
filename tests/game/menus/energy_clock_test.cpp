/*
 * Checks that a moment survives the trip through the signed 64-bit number and decimal text that
 * store the energy clock, and that text naming no moment yields no value.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "game/menus/energy_clock.h"

namespace {

using std::chrono::seconds;

// 2000-01-01 00:00:00 UTC: 946684800 s after 1970, 630822816000000000 ticks after year 1.
const eng::DateTime kY2k{seconds(946'684'800)};
constexpr std::int64_t kY2kTicks = 630'822'816'000'000'000;
constexpr std::uint64_t kLocalBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kUtcBit = std::uint64_t{1} << 62;

TEST(EnergyClock, ALocalTimeIsItsUtcTickCountWithTheTopBitSet) {
  const std::int64_t value = game::to_binary_date(kY2k);
  EXPECT_EQ(static_cast<std::uint64_t>(value), static_cast<std::uint64_t>(kY2kTicks) | kLocalBit);
  EXPECT_EQ(game::binary_date_text(kY2k), "-8592549220854775808");
  EXPECT_EQ(game::from_binary_date(value), kY2k);
}

TEST(EnergyClock, ReadsBackEveryKindToTheSameMoment) {
  EXPECT_EQ(game::from_binary_date(static_cast<std::int64_t>(kY2kTicks | kUtcBit)), kY2k);
  EXPECT_EQ(game::from_binary_date(static_cast<std::int64_t>(kY2kTicks | kUtcBit | kLocalBit)), kY2k);
  EXPECT_EQ(game::parse_binary_date_text(game::binary_date_text(kY2k)), kY2k);
  // 1234567 microseconds are 12345670 ticks of 100 ns, so the part below a second must survive as
  // well.
  const eng::DateTime with_ticks = kY2k + std::chrono::microseconds(1234567);
  EXPECT_EQ(game::parse_binary_date_text(game::binary_date_text(with_ticks)), with_ticks);
}

TEST(EnergyClock, TextThatNamesNoMomentIsRefused) {
  // The numbers fail on range: twenty nines overflow 64 bits, while -1 and 9223372036854775807
  // both leave 4611686018427387903 ticks in the low 62 bits, thousands of years past 9999. A
  // trailing space is refused too.
  for (const char* text : {"", " ", "abc", "12x", "1.5", "+-3", "99999999999999999999", "-1", "9223372036854775807",
                           "-9223372036854775808 "}) {
    EXPECT_FALSE(game::parse_binary_date_text(text).has_value()) << '"' << text << '"';
  }
}

}  // namespace
