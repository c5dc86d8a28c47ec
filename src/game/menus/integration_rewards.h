#pragma once
// The game's side of the reward calendar: a claimed daily or timed reward is paid into
// "TotalCash" and shown on the main menu. Each script listens to its
// calendar component's claim event only while it is active and enabled.

#include <string_view>

#include "engine/core/component.h"
#include "platform/rewards/reward_calendar.h"

namespace game {

class IntegrationDailyRewards : public eng::Script<IntegrationDailyRewards> {
 public:
  static constexpr std::string_view kClassName = "IntegrationDailyRewards";
  static void bind_operations(eng::OperationTable& ops);

  void on_enable() override;
  void on_disable() override;

  // Logs the day's unit and amount, adds the amount to "TotalCash" and refreshes the main menu.
  void OnClaimPrizeDailyRewards(int day);

 private:
  platform::ClaimEvent::Id subscription_ = 0;
  platform::RewardCalendar* subscribed_to_ = nullptr;
};

class IntegrationTimedRewards : public eng::Script<IntegrationTimedRewards> {
 public:
  static constexpr std::string_view kClassName = "IntegrationTimedRewards";
  static void bind_operations(eng::OperationTable& ops);

  void on_enable() override;
  void on_disable() override;

  // Logs the reward's unit and amount, adds the amount to "TotalCash" and refreshes the main menu.
  void OnClaimPrizeTimedRewards(int index);

 private:
  platform::ClaimEvent::Id subscription_ = 0;
  platform::RewardCalendar* subscribed_to_ = nullptr;
};

}  // namespace game
