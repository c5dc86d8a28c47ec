/*
 * Checks that claimed daily and timed rewards reach the stored cash, the log and the main menu's
 * cash text. Some tests use the stored calendar with its panel, waiting time and game clock; those
 * built with Calendar::fake raise claims directly and so test only the integration that listens
 * for them. Expected sums start from the 500 cash of a fresh save unless a test stores another
 * balance.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/world.h"
#include "engine/store/store.h"
#include "front_end_world.h"
#include "game/menus/integration_rewards.h"
#include "platform/rewards/calendar_panel.h"

namespace {

using frontend_testing::Calendar;
using frontend_testing::FrontEndWorld;
using namespace std::chrono_literals;

// The fallback of -1 keeps a missing entry apart from a real balance of zero.
int cash(FrontEndWorld& f) { return f.world().store().get_int("TotalCash", -1); }

TEST(DailyRewards, TheStartUpPanelShowsADueDayAndItsClaimPaysIntoCashAndTheMainMenu) {
  FrontEndWorld f;
  f.frames(2);
  platform::CalendarPanel* panel = platform::reward_calendar(f.world())->panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->surface->active_self());
  EXPECT_EQ(f.text_of("Day1Reward"), "100 Cash");
  f.press("Claim");
  // The 500 of a fresh save plus 100 for day 1.
  EXPECT_EQ(cash(f), 600);
  EXPECT_EQ(f.text_of("totalCash"), "600");
  EXPECT_TRUE(f.game().log().contains(eng::LogLevel::info, "Cash"));
  EXPECT_TRUE(f.game().log().contains(eng::LogLevel::info, "100"));
}

TEST(DailyRewards, ADayIsClaimedOnceAndTheNextOnlyAfterTheWaitOnTheShiftedClock) {
  FrontEndWorld f;
  f.frames(2);
  platform::CalendarPanel* panel = platform::reward_calendar(f.world())->panel();
  // Calling Claim() on the panel goes round the button, so the second call must be refused by the
  // claim itself and not merely by a disabled button. Paying twice would give 700.
  panel->Claim();
  panel->Claim();
  f.frames(1);
  EXPECT_EQ(cash(f), 600);
  EXPECT_FALSE(panel->claim_button->interactable);
  EXPECT_EQ(f.text_of("WaitTime"), "Next reward in 24h 00m 00s");

  // One minute short of the 24 hours, so this claim must pay nothing; the shift of one more minute
  // below reaches the limit exactly.
  f.game().clock().shift(23h + 59min);
  f.frames(1);
  panel->Claim();
  EXPECT_EQ(cash(f), 600);

  f.game().clock().shift(1min);
  f.frames(1);
  EXPECT_TRUE(panel->claim_button->interactable);
  f.press("Claim");
  EXPECT_EQ(cash(f), 750);  // day 2 pays 150
  EXPECT_EQ(f.text_of("totalCash"), "750");
}

// With no main menu to update, the claim must still reach the store. The next main menu then reads
// its text from there, once the 0.3 second delay of the back button has passed.
TEST(DailyRewards, AClaimWhileTheMainMenuIsGoneIsStoredAndShownByTheNextMainMenu) {
  FrontEndWorld f;
  f.frames(2);
  f.press("playbtn");
  f.frames(2);
  ASSERT_EQ(f.count_open("MainMenu"), 0);
  platform::reward_calendar(f.world())->panel()->Claim();
  EXPECT_EQ(cash(f), 600);
  f.press("BacktomainMenu");
  f.seconds(0.5);
  EXPECT_EQ(f.text_of("totalCash"), "600");
}

TEST(DailyRewards, TheClaimEventWithAnyDayPaysThatDaysAmount) {
  FrontEndWorld f(Calendar::fake);
  f.frames(2);
  f.fake_calendar().daily_rewards.claim_day(3);  // a "Gold" day: the unit does not matter
  // Day 3 pays 40 on top of 500, although its unit is not cash.
  EXPECT_EQ(cash(f), 540);
  EXPECT_TRUE(f.game().log().contains(eng::LogLevel::info, "Gold"));
  EXPECT_TRUE(f.game().log().contains(eng::LogLevel::info, "40"));
  EXPECT_EQ(f.text_of("totalCash"), "540");
}

TEST(DailyRewards, AnInactiveIntegrationHearsNoClaimAndReactivatedIsRegisteredOnce) {
  FrontEndWorld f(Calendar::fake);
  f.frames(2);
  auto& daily = f.fake_calendar().daily_rewards;
  eng::Object* root = f.world().find("DailyRewardsLandscapeCustom(Clone)");
  ASSERT_NE(root, nullptr);
  // The size of on_claim shows whether the integration is registered: one entry while its root
  // object is active, none while it is not.
  EXPECT_EQ(daily.on_claim.size(), 1u);
  root->set_active(false);
  EXPECT_EQ(daily.on_claim.size(), 0u);
  daily.claim_day(1);
  EXPECT_EQ(cash(f), 500);
  // Switching on, off and on again would leave a second entry if deactivation did not remove the
  // first. The claim below would then pay 100 twice and end at 700 instead of 600.
  root->set_active(true);
  root->set_active(false);
  root->set_active(true);
  EXPECT_EQ(daily.on_claim.size(), 1u);
  daily.claim_day(1);
  EXPECT_EQ(cash(f), 600);
}

TEST(DailyRewards, CashDoesNotWrapAroundOnAHugeBalance) {
  FrontEndWorld f(Calendar::fake);
  // Only 47 below the largest 32-bit int, so the 100 of day 1 would overflow; the balance must
  // stop at 2,147,483,647.
  f.world().store().set_int("TotalCash", 2'147'483'600);
  f.frames(2);
  f.fake_calendar().daily_rewards.claim_day(1);
  EXPECT_EQ(cash(f), 2'147'483'647);
}

TEST(TimedRewards, AClaimByIndexIsLoggedAndPaysItsAmountIntoTheCash) {
  FrontEndWorld f;
  f.frames(2);
  const auto& timed = f.config().rewards.timed;
  ASSERT_GE(timed.size(), 2u);
  // These names count from 0, so ClaimTimed1 belongs to timed[1]. Entry 0 must remain claimable
  // afterwards.
  f.press("ClaimTimed1");
  EXPECT_EQ(cash(f), 500 + timed[1].reward.reward);
  EXPECT_EQ(f.text_of("totalCash"), std::to_string(500 + timed[1].reward.reward));
  EXPECT_TRUE(f.game().log().contains(eng::LogLevel::info, timed[1].reward.unit));
  EXPECT_TRUE(f.game().log().contains(eng::LogLevel::info, std::to_string(timed[1].reward.reward)));
  EXPECT_FALSE(platform::reward_calendar(f.world())->timed().can_claim(1));
  EXPECT_TRUE(platform::reward_calendar(f.world())->timed().can_claim(0));
}

TEST(TimedRewards, TheIntegrationLooksUpTheClaimedIndex) {
  FrontEndWorld f(Calendar::fake);
  f.frames(2);
  // The event carries only an index, so the integration has to find the amount itself: entry 1
  // gives 70, and 500 + 70 = 570.
  f.fake_calendar().timed_rewards.claim(1);
  EXPECT_TRUE(f.game().log().contains(eng::LogLevel::info, "70"));
  EXPECT_FALSE(f.game().log().contains(eng::LogLevel::info, "30"));
  EXPECT_EQ(cash(f), 570);
}

}  // namespace
