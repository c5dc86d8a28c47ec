/*
 * Pays claimed daily and timed rewards into the stored "TotalCash". Each script subscribes to its
 * side of the reward calendar when enabled and unsubscribes when disabled. A claim brings only a
 * number; the handler looks up the reward for it, adds the amount and asks the main menu, if there
 * is one, to refresh its cash.
 */
#include "game/menus/integration_rewards.h"

#include "engine/core/saturating.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/store.h"
#include "game/menus/main_menu_listener.h"

namespace game {

namespace {

// The handler holds a handle, so a claim can never reach a script that is already gone.
template <class Script>
platform::ClaimEvent::Handler handler_for(Script& script, void (Script::*on_claim)(int)) {
  // The member pointer lets both scripts share this one wrapper; the handle is looked up at each
  // claim, not when subscribing.
  return [target = eng::Handle<Script>(script), on_claim](int number) {
    if (Script* s = target.get()) (s->*on_claim)(number);
  };
}

}  // namespace

void IntegrationDailyRewards::bind_operations(eng::OperationTable& ops) {
  ops.add("OnClaimPrizeDailyRewards", &IntegrationDailyRewards::OnClaimPrizeDailyRewards);
}

void IntegrationDailyRewards::on_enable() {
  // Keeps a second enable from adding a second handler, which would pay each claim twice.
  if (subscribed_to_) return;
  subscribed_to_ = platform::reward_calendar(world());
  // With no calendar yet the pointer stays null, so the next enable tries again.
  if (!subscribed_to_) return;
  subscription_ =
      subscribed_to_->daily().on_claim.add(handler_for(*this, &IntegrationDailyRewards::OnClaimPrizeDailyRewards));
}

void IntegrationDailyRewards::on_disable() {
  // The calendar may have been replaced since; only the one subscribed to is touched.
  if (subscribed_to_ && subscribed_to_ == platform::reward_calendar(world())) {
    subscribed_to_->daily().on_claim.remove(subscription_);
  }
  // Cleared even when nothing was removed, since on_enable() subscribes only while this is null.
  subscribed_to_ = nullptr;
}

void IntegrationDailyRewards::OnClaimPrizeDailyRewards(int day) {
  platform::RewardCalendar* calendar = platform::reward_calendar(world());
  if (!calendar) return;
  std::optional<platform::RewardItem> reward = calendar->daily().reward(day);
  if (!reward) {
    log().error("Daily reward: no reward for day " + std::to_string(day));
    return;
  }
  log().info(reward->unit);
  log().info(std::to_string(reward->reward));
  // The unit only reaches the log; the amount goes to cash whatever the unit is. The saturating
  // sum stops at the integer limit instead of wrapping round to a negative balance.
  store().set_int("TotalCash", eng::saturating_add(store().get_int("TotalCash", 0), reward->reward));
  if (MainMenuListener* menu = MainMenuListener::instance.get()) menu->UpdateCash();
}

void IntegrationTimedRewards::bind_operations(eng::OperationTable& ops) {
  ops.add("OnClaimPrizeTimedRewards", &IntegrationTimedRewards::OnClaimPrizeTimedRewards);
}

void IntegrationTimedRewards::on_enable() {
  if (subscribed_to_) return;
  subscribed_to_ = platform::reward_calendar(world());
  if (!subscribed_to_) return;
  subscription_ =
      subscribed_to_->timed().on_claim.add(handler_for(*this, &IntegrationTimedRewards::OnClaimPrizeTimedRewards));
}

void IntegrationTimedRewards::on_disable() {
  // The pointer is compared with the current calendar before it is used, as in the daily script.
  if (subscribed_to_ && subscribed_to_ == platform::reward_calendar(world())) {
    subscribed_to_->timed().on_claim.remove(subscription_);
  }
  subscribed_to_ = nullptr;
}

void IntegrationTimedRewards::OnClaimPrizeTimedRewards(int index) {
  platform::RewardCalendar* calendar = platform::reward_calendar(world());
  if (!calendar) return;
  std::optional<platform::RewardItem> reward = calendar->timed().reward(index);
  if (!reward) {
    log().error("Timed reward: no reward at index " + std::to_string(index));
    return;
  }
  log().info(reward->unit);
  log().info(std::to_string(reward->reward));
  // Paid as the daily reward is: a claimed reward that paid nothing would be a broken promise.
  store().set_int("TotalCash", eng::saturating_add(store().get_int("TotalCash", 0), reward->reward));
  // Comes after the store is written, so that the menu can pick up the new total.
  if (MainMenuListener* menu = MainMenuListener::instance.get()) menu->UpdateCash();
}

}  // namespace game
