#pragma once
// A reward calendar for tests: rewards and due state are set by the test, and claims of any day
// or index can be raised directly, as the panel's buttons would.

#include <vector>

#include "platform/rewards/reward_calendar.h"

namespace platform {

class FakeDailyRewards : public DailyRewards {
 public:
  std::vector<RewardItem> days;  // day 1 first
  bool due = true;
  int last_day = 0;
  std::chrono::seconds wait{0};
  std::vector<int> claims;  // every day claimed, in order

  int day_count() const override { return static_cast<int>(days.size()); }
  std::optional<RewardItem> reward(int day) const override;
  int next_day() const override { return days.empty() ? 0 : last_day % day_count() + 1; }
  int last_claimed_day() const override { return last_day; }
  bool can_claim() const override { return due && !days.empty(); }
  std::chrono::seconds time_to_next_claim() const override { return due ? std::chrono::seconds(0) : wait; }
  // Claims the next day when due; afterwards nothing is due until the test says so.
  std::optional<int> claim() override;
  // Raises the claim of a given day whatever is due.
  void claim_day(int day);
};

class FakeTimedRewards : public TimedRewards {
 public:
  std::vector<RewardItem> rewards;
  std::vector<bool> ready;  // per index; missing entries are ready
  std::vector<int> claims;

  int count() const override { return static_cast<int>(rewards.size()); }
  std::optional<RewardItem> reward(int index) const override;
  bool can_claim(int index) const override;
  std::chrono::seconds time_to_next_claim(int index) const override;
  bool claim(int index) override;
};

class FakeRewardCalendar : public RewardCalendar {
 public:
  FakeDailyRewards daily_rewards;
  FakeTimedRewards timed_rewards;
  DailyRewards& daily() override { return daily_rewards; }
  TimedRewards& timed() override { return timed_rewards; }
};

}  // namespace platform
