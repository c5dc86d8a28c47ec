#pragma once
// The desktop reward calendar: claims are kept in the world's store under keys of its own and
// timed against the world's clock, so a shifted clock moves the calendar too.
//
// Daily rule: the first claim pays day 1; the next one is due claim_interval after the last
// claim and pays the following day (after the last day, day 1 again). A claim later than
// streak_reset after the previous one starts again at day 1. A day is paid once: the claim
// writes its time before anyone hears of it.

#include <memory>

#include "platform/rewards/reward_calendar.h"

namespace platform {

// The calendar's own store keys.
inline constexpr std::string_view kDailyDayKey = "RewardCalendar.DailyDay";
inline constexpr std::string_view kDailyClaimedAtKey = "RewardCalendar.DailyClaimedAt";
// "RewardCalendar.Timed" + index + ".ClaimedAt".
std::string timed_claimed_at_key(int index);

std::unique_ptr<RewardCalendar> make_stored_reward_calendar(eng::World& world, RewardCalendarSettings settings);

}  // namespace platform
