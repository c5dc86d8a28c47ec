/*
 * Checks that saturating add, subtract and multiply give exact results inside the integer range
 * and the nearest limit outside it. One table drives all three with 32-bit pairs; a second test
 * repeats add and subtract with 64-bit values.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/core/saturating.h"

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(Saturating, StopsAtTheEndsOfTheRangeAndIsExactInside) {
  struct Case {
    std::int32_t a, b, sum, difference, product;
  };
  // Row two: kMax - 10 + 700 passes the top and stops at kMax. kMin times -1 does too, being one
  // more than kMax.
  const Case cases[] = {
      {500, 700, 1200, -200, 350000},   {kMax - 10, 700, kMax, kMax - 710, kMax},
      {kMax, kMax, kMax, 0, kMax},      {kMin, -1, kMin, kMin + 1, kMax},
      {kMin, 1, kMin + 1, kMin, kMin},  {-5, kMax, kMax - 5, kMin, kMin},
      {kMin, kMin, kMin, 0, kMax},      {0, kMin, kMin, kMax, 0},
      {-2, kMax, kMax - 2, kMin, kMin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
    EXPECT_EQ(eng::saturating_add(c.a, c.b), c.sum);
    EXPECT_EQ(eng::saturating_sub(c.a, c.b), c.difference);
    EXPECT_EQ(eng::saturating_mul(c.a, c.b), c.product);
  }
}

TEST(Saturating, WorksForSixtyFourBitTimes) {
  constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
  // Subtracting kMin64 amounts to adding 2^63, which overflows upwards.
  EXPECT_EQ(eng::saturating_sub<std::int64_t>(1'700'000'000, kMin64), kMax64);
  EXPECT_EQ(eng::saturating_sub<std::int64_t>(-1'700'000'000, kMax64), kMin64);
  EXPECT_EQ(eng::saturating_add<std::int64_t>(86400, -100), 86300);
}

}  // namespace
