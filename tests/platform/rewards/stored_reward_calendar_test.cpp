/*
 * Tests the reward calendar that keeps its claim times in the world's store and measures waits on
 * the world's clock. Each test claims, shifts a fake clock by hours and claims again, so no real
 * time passes. Daily rewards form a run of days counted from 1, while timed rewards are separate
 * waits indexed from 0. The last tests cover the claim event and the text format for waits on
 * their own.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/memory_store.h"
#include "engine/store/store.h"
#include "engine/time/clock.h"
#include "platform/rewards/stored_reward_calendar.h"

namespace {

using namespace std::chrono_literals;

class StoredCalendar : public ::testing::Test {
 protected:
  StoredCalendar() : log_(std::make_shared<eng::Log>()), world_(log_) {
    auto clock = std::make_unique<eng::FakeClock>();
    // The world takes ownership of the clock on the next line, so the plain pointer is fetched
    // first and stays usable as long as the world keeps that clock.
    clock_ = clock.get();
    world_.set_clock(std::move(clock));
    settings_.days = {{"Cash", 10, ""}, {"Cash", 20, ""}, {"Cash", 30, ""}};
    settings_.timed = {{{"Cash", 5, ""}, 1h}, {{"Cash", 7, ""}, 3h}};
    calendar_ = platform::make_stored_reward_calendar(world_, settings_);
    // These handlers run before those a test adds, and record only claims that went through.
    calendar_->daily().on_claim.add([this](int day) { days_.push_back(day); });
    calendar_->timed().on_claim.add([this](int index) { indexes_.push_back(index); });
  }
  platform::DailyRewards& daily() { return calendar_->daily(); }
  platform::TimedRewards& timed() { return calendar_->timed(); }

  std::shared_ptr<eng::Log> log_;
  eng::World world_;
  eng::FakeClock* clock_ = nullptr;
  platform::RewardCalendarSettings settings_;
  std::shared_ptr<platform::RewardCalendar> calendar_;
  std::vector<int> days_;
  std::vector<int> indexes_;
};

TEST_F(StoredCalendar, AClaimAndWhatItsHandlersPayAreSavedTogether) {
  // The handlers write to the store while the claim is in progress. Their payment must be saved
  // with the claim time, or a stop between two saves could leave a reward marked as claimed but
  // unpaid, or paid but still claimable.
  daily().on_claim.add([this](int day) { world_.store().set_int("TotalCash", day * 100); });
  timed().on_claim.add([this](int index) { world_.store().set_int("TotalCash", 1000 + index); });
  ASSERT_EQ(daily().claim(), 1);
  ASSERT_TRUE(timed().claim(1));
  const auto& store = dynamic_cast<const eng::MemoryStore&>(world_.store());
  EXPECT_TRUE(store.saved_together(
      {std::string(platform::kDailyDayKey), std::string(platform::kDailyClaimedAtKey), "TotalCash"}));
  EXPECT_TRUE(store.saved_together({platform::timed_claimed_at_key(1), "TotalCash"}));
  // The daily handler wrote 100 for day 1, then the timed handler replaced it with 1000 + 1.
  EXPECT_EQ(world_.store().get_int("TotalCash"), 1001);
}

TEST_F(StoredCalendar, TheFirstClaimPaysDayOneAndTheSameDayCannotBeClaimedTwice) {
  EXPECT_TRUE(daily().can_claim());
  EXPECT_EQ(daily().next_day(), 1);
  EXPECT_EQ(daily().claim(), 1);
  EXPECT_EQ(daily().claim(), std::nullopt);
  clock_->shift(23h);
  EXPECT_EQ(daily().claim(), std::nullopt);
  // The wait is 24 hours from the claim itself, so 23 hours later one is left.
  EXPECT_EQ(daily().time_to_next_claim(), 1h);
  EXPECT_EQ(days_, std::vector<int>{1});
}

TEST_F(StoredCalendar, ConsecutiveDaysAdvanceAndWrapAroundAfterTheLastDay) {
  std::vector<int> claimed;
  for (int i = 0; i < 5; ++i) {
    auto day = daily().claim();
    ASSERT_TRUE(day);
    claimed.push_back(*day);
    // 25 hours is past the 24-hour wait but short of the 48 hours that break the run. Five claims
    // over three days therefore give 1, 2, 3, 1, 2.
    clock_->shift(25h);
  }
  EXPECT_EQ(claimed, (std::vector<int>{1, 2, 3, 1, 2}));
  EXPECT_EQ(days_, claimed);
}

TEST_F(StoredCalendar, AMissedDayStartsTheRunAgainAtDayOne) {
  daily().claim();
  clock_->shift(24h);
  EXPECT_EQ(daily().claim(), 2);
  clock_->shift(48h);
  // Once the run is broken the last claimed day reads as 0, even before a new claim is made.
  EXPECT_EQ(daily().last_claimed_day(), 0);
  EXPECT_EQ(daily().claim(), 1);
}

TEST_F(StoredCalendar, TheClaimIsKeptInTheStoreSoANewCalendarDoesNotPayTheDayAgain) {
  daily().claim();
  EXPECT_TRUE(world_.store().has_key(platform::kDailyClaimedAtKey));
  auto again = platform::make_stored_reward_calendar(world_, settings_);
  EXPECT_FALSE(again->daily().can_claim());
  clock_->shift(24h);
  EXPECT_EQ(again->daily().next_day(), 2);
}

TEST_F(StoredCalendar, AClockMovedBackDoesNotMakeADayDue) {
  daily().claim();
  // The stored claim now lies 72 hours in the future, and the negative elapsed time must count as
  // not due.
  clock_->shift(-72h);
  EXPECT_FALSE(daily().can_claim());
  EXPECT_EQ(daily().claim(), std::nullopt);
}

TEST_F(StoredCalendar, AHandlerThatClaimsAgainFindsNothingDue) {
  std::vector<std::optional<int>> inner;
  // The claim has to be in force before its handlers run; otherwise this nested claim would pay
  // again and call the handlers recursively.
  daily().on_claim.add([this, &inner](int) { inner.push_back(daily().claim()); });
  daily().claim();
  ASSERT_EQ(inner.size(), 1u);
  EXPECT_EQ(inner[0], std::nullopt);
}

TEST_F(StoredCalendar, RewardLookupByDayStaysInsideTheList) {
  EXPECT_EQ(daily().reward(2)->reward, 20);
  EXPECT_FALSE(daily().reward(0));
  // Days run from 1 to 3 here, so both 0 and 4 are outside. Timed indexes run from 0 to 1, which
  // puts -1 and 2 outside.
  EXPECT_FALSE(daily().reward(4));
  EXPECT_FALSE(timed().reward(-1));
  EXPECT_FALSE(timed().reward(2));
}

TEST_F(StoredCalendar, TimedRewardsWaitEachByItsOwnIndex) {
  EXPECT_TRUE(timed().claim(1));
  EXPECT_FALSE(timed().claim(1));
  EXPECT_TRUE(timed().can_claim(0));
  // An index beyond the list is refused like a reward that is not due.
  EXPECT_FALSE(timed().claim(5));
  clock_->shift(2h);
  EXPECT_FALSE(timed().can_claim(1));
  EXPECT_EQ(timed().time_to_next_claim(1), 1h);
  clock_->shift(1h);
  EXPECT_TRUE(timed().claim(1));
  // Only the two successful claims reached the handler; the refused ones raised nothing.
  EXPECT_EQ(indexes_, (std::vector<int>{1, 1}));
}

TEST_F(StoredCalendar, ADamagedClaimTimeIsLoggedAndReadAsNeverClaimed) {
  auto capture = std::make_shared<eng::CaptureSink>();
  log_->add_sink(capture);
  world_.store().set_string(platform::kDailyClaimedAtKey, "yesterday");
  EXPECT_TRUE(daily().can_claim());
  EXPECT_TRUE(capture->contains(eng::LogLevel::error,
                                "Reward calendar: unreadable claim time under RewardCalendar.DailyClaimedAt"));
}

TEST_F(StoredCalendar, ADamagedValueIsLoggedOnceUntilItChangesOrIsRepaired) {
  auto capture = std::make_shared<eng::CaptureSink>();
  log_->add_sink(capture);
  const std::string daily_line = "Reward calendar: unreadable claim time under RewardCalendar.DailyClaimedAt";
  const std::string timed_line = "Reward calendar: unreadable claim time under " + platform::timed_claimed_at_key(1);
  const auto read_all_many_times = [&] {
    // Sixty rounds of reads imitate a screen that polls the calendar every frame, where logging on
    // each read would flood the log.
    for (int frame = 0; frame < 60; ++frame) {
      daily().can_claim();
      daily().time_to_next_claim();
      timed().can_claim(1);
    }
  };
  world_.store().set_string(platform::kDailyClaimedAtKey, "yesterday");
  world_.store().set_string(platform::timed_claimed_at_key(1), "12abc");
  read_all_many_times();
  EXPECT_EQ(capture->count(daily_line), 1u);
  EXPECT_EQ(capture->count(timed_line), 1u);
  // Other damage is news; the same damage after a repair is news again.
  world_.store().set_string(platform::kDailyClaimedAtKey, "tomorrow");
  read_all_many_times();
  EXPECT_EQ(capture->count(daily_line), 2u);
  // A readable number counts as the repair. Reading it makes the calendar forget the earlier
  // damage, so the same bad text is logged a third time below.
  world_.store().set_string(platform::kDailyClaimedAtKey, "1800000000");
  read_all_many_times();
  world_.store().set_string(platform::kDailyClaimedAtKey, "tomorrow");
  read_all_many_times();
  EXPECT_EQ(capture->count(daily_line), 3u);
  EXPECT_EQ(capture->count(timed_line), 1u);
}

TEST(ClaimEvent, AHandlerRemovedDuringAClaimStillHearsThatClaimButNoLaterOne) {
  platform::ClaimEvent event;
  std::vector<std::string> heard;
  // The first handler needs the second one's id before that exists, so it captures this variable
  // by reference and sees the value assigned later.
  platform::ClaimEvent::Id second = 0;
  event.add([&](int n) {
    heard.push_back("a" + std::to_string(n));
    event.remove(second);
  });
  second = event.add([&](int n) { heard.push_back("b" + std::to_string(n)); });
  event.raise(1);
  // The first handler asks again to remove an id that is already gone, which must leave the other
  // handler in place.
  event.raise(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "a2"}));
  EXPECT_EQ(event.size(), 1u);
}

TEST(FormatWait, ShowsHoursMinutesAndSeconds) {
  // Units below the largest one shown are padded to two digits, and leading zero units are
  // dropped: 750 seconds is 12 minutes and 30 seconds with no hours. A negative wait reads as 0s.
  EXPECT_EQ(platform::format_wait(std::chrono::seconds(3 * 3600 + 5 * 60 + 9)), "3h 05m 09s");
  EXPECT_EQ(platform::format_wait(std::chrono::seconds(750)), "12m 30s");
  EXPECT_EQ(platform::format_wait(std::chrono::seconds(45)), "45s");
  EXPECT_EQ(platform::format_wait(std::chrono::seconds(-5)), "0s");
}

}  // namespace
