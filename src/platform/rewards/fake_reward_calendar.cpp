/*
 * Daily and timed rewards driven by public fields that a test sets; a claim is recorded in claims
 * and then raised through on_claim.
 */
#include "platform/rewards/fake_reward_calendar.h"

namespace platform {

std::optional<RewardItem> FakeDailyRewards::reward(int day) const {
  if (day < 1 || day > day_count()) return std::nullopt;
  return days[static_cast<std::size_t>(day - 1)];
}

std::optional<int> FakeDailyRewards::claim() {
  if (!can_claim()) return std::nullopt;
  // Read before claim_day changes last_day. After day 7 of 7 this is 7 % 7 + 1 = 1.
  const int day = next_day();
  // Cleared before the handlers run, so a handler that calls claim() again gets nothing.
  due = false;
  claim_day(day);
  return day;
}

void FakeDailyRewards::claim_day(int day) {
  last_day = day;
  claims.push_back(day);
  on_claim.raise(day);
}

std::optional<RewardItem> FakeTimedRewards::reward(int index) const {
  if (index < 0 || index >= count()) return std::nullopt;
  return rewards[static_cast<std::size_t>(index)];
}

bool FakeTimedRewards::can_claim(int index) const {
  if (index < 0 || index >= count()) return false;
  const auto i = static_cast<std::size_t>(index);
  return i >= ready.size() || ready[i];
}

std::chrono::seconds FakeTimedRewards::time_to_next_claim(int index) const {
  return can_claim(index) ? std::chrono::seconds(0) : std::chrono::seconds(60);
}

// Leaves ready as it is, so the same index can be claimed again at once.
bool FakeTimedRewards::claim(int index) {
  if (!can_claim(index)) return false;
  claims.push_back(index);
  on_claim.raise(index);
  return true;
}

}  // namespace platform
