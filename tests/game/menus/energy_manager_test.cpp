/*
 * Pins down how energy refills with the time passed, both while the panel was closed and while it
 * is open. The state lives in two stored values, the total and the clock up to which time has
 * already been paid out, so a test sets both before open(), which runs the catch-up. One unit is
 * due per ten minutes until the stored total reaches 11. The panel shows one less than is stored,
 * so 11 reads as 10/10. Below the cap the minutes left over stay in the clock and shorten the next
 * countdown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "engine/log/log.h"
#include "engine/store/memory_store.h"
#include "menu_world.h"

namespace {

using menus_test::MenuWorld;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

// Reads each icon's own flag, so the count does not depend on whether a parent panel is shown.
int lit_icons(MenuWorld& m) {
  int lit = 0;
  for (const auto& icon : m.energy().Energy) lit += icon->object().active_self() ? 1 : 0;
  return lit;
}

TEST(Energy, AFreshInstallStartsAtTenShownAsNineWithTheClockSetToNow) {
  MenuWorld m;
  m.open();
  EXPECT_EQ(m.store().get_int("totalenergy"), 10);
  EXPECT_EQ(m.store().get_string("sysString"), game::binary_date_text(m.clock().now()));
  EXPECT_LT(std::stoll(m.store().get_string("sysString")), 0) << "a local time has the top bit set";
  EXPECT_EQ(m.text("energyText").text, "9/10");
  EXPECT_EQ(lit_icons(m), 9);
  // Below the cap, so the countdown to the eleventh unit runs.
  EXPECT_TRUE(m.shown("timer"));
  EXPECT_EQ(m.text("timer").text, "10:00");
  EXPECT_TRUE(m.g.log().contains(eng::LogLevel::error, "Check   ENERGY 10"));
  EXPECT_EQ(game::EnergyManager::instance.get(), &m.energy());
}

// Traced for the first row: 35:20 holds three full spans, so 7 becomes 10, the clock moves on 30
// minutes, and the 5:20 left over leaves 4:40 on the timer. Once the cap is reached the clock
// jumps to the present and the rest is dropped: 10 with 12 minutes gives 11, and the two spare
// minutes are lost.
TEST(Energy, TheCatchUpGrantsOneUnitPerFullTenMinutesOfTheWholeElapsedTimeUpToTheCap) {
  struct Case {
    int stored;
    seconds ago;
    int after;
    std::string timer;    // empty: hidden
    seconds clock_moved;  // how far the stored clock moves on; -1: to the present
  };
  // No row moves the clock backwards, so a negative length is free to serve as the mark.
  const seconds to_now{-1};
  const Case cases[] = {
      {7, minutes(35) + seconds(20), 10, "4:40", minutes(30)},
      {8, minutes(9) + seconds(59), 8, "0:01", seconds(0)},
      {4, minutes(45), 8, "5:00", minutes(40)},
      {10, minutes(12), 11, "", to_now},
      {10, hours(1) + minutes(5), 11, "", to_now},  // hours count too
      {9, minutes(25), 11, "", to_now},
      {5, hours(3), 11, "", to_now},
      {1, hours(24 * 3) + minutes(7), 11, "", to_now},
      {2, minutes(60), 8, "10:00", minutes(60)},
      {11, minutes(30), 11, "", to_now},
      {14, hours(2), 14, "", to_now},  // above the cap: nothing more
      {-3, minutes(20), -1, "10:00", minutes(20)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("stored " + std::to_string(c.stored) + ", " + std::to_string(c.ago.count()) + " s ago");
    MenuWorld m;
    m.store().set_int("totalenergy", c.stored);
    m.last_quit_ago(c.ago);
    // Must be read before open(), which moves the stored clock.
    const eng::DateTime before = m.stored_clock();
    m.open();
    EXPECT_EQ(m.store().get_int("totalenergy"), c.after);
    EXPECT_EQ(m.text("energyText").text, std::to_string(c.after - 1) + "/10");
    // The label may go negative but the icons cannot: -1 stored reads -2/10 with none lit.
    EXPECT_EQ(lit_icons(m), std::clamp(c.after - 1, 0, 10));
    EXPECT_EQ(m.shown("timer"), !c.timer.empty());
    if (!c.timer.empty()) {
      EXPECT_EQ(m.text("timer").text, c.timer);
    }
    const eng::DateTime expected = c.clock_moved == to_now ? m.clock().now() : before + c.clock_moved;
    // Both sides are cut to whole seconds, so a difference in the fraction alone does not fail the
    // row.
    EXPECT_EQ(std::chrono::floor<seconds>(m.stored_clock().time_since_epoch()),
              std::chrono::floor<seconds>(expected.time_since_epoch()));
  }
}

// If only one of the two values reached the store, a restart could pay the same minutes again or
// lose a unit. Both paths are tried: 25 minutes lift 6 to 8 at once, and the five minutes left run
// out during play for the ninth unit.
TEST(Energy, EachChargeAndTheClockItMovesAreSavedTogether) {
  MenuWorld m;
  m.store().set_int("totalenergy", 6);
  m.last_quit_ago(minutes(25));  // two units to catch up at once, then the countdown
  m.open();
  auto& store = dynamic_cast<eng::MemoryStore&>(m.store());
  EXPECT_EQ(m.store().get_int("totalenergy"), 8);
  EXPECT_TRUE(store.saved_together({"totalenergy", "sysString"}));
  // The catch-up has already saved the pair once, so the count shows that the countdown's unit
  // causes a new save, and the last save is then searched by itself.
  const std::size_t saves = store.saves().size();
  m.g.seconds(5.5 * 60.0);  // the countdown's unit
  EXPECT_EQ(m.store().get_int("totalenergy"), 9);
  ASSERT_GT(store.saves().size(), saves);
  EXPECT_TRUE(store.saved_together({"totalenergy", "sysString"}));
  const auto& last = store.saves().back();
  EXPECT_NE(std::find(last.begin(), last.end(), "sysString"), last.end());
  EXPECT_NE(std::find(last.begin(), last.end(), "totalenergy"), last.end());
}

// 45 minutes pay four units and move the clock on by 40, so a second opening finds only five
// minutes and pays nothing. Five more minutes complete the next span, which gives 9 and a full
// timer.
TEST(Energy, ReopeningThePanelInTheSameRunNeverGrantsTheSameMinutesTwice) {
  MenuWorld m;
  m.store().set_int("totalenergy", 4);
  m.last_quit_ago(minutes(45));
  m.open();
  ASSERT_EQ(m.store().get_int("totalenergy"), 8);
  m.close();
  m.open();
  EXPECT_EQ(m.store().get_int("totalenergy"), 8);
  EXPECT_EQ(m.text("timer").text, "5:00");
  m.close();
  m.clock().shift(minutes(5));  // the five minutes left over, and no more
  m.open();
  EXPECT_EQ(m.store().get_int("totalenergy"), 9);
  EXPECT_EQ(m.text("timer").text, "10:00");
}

// The elapsed time is negative here; it must neither take units away nor leave a countdown of more
// than ten minutes.
TEST(Energy, AClockSetBackBeforeTheStoredTimeGrantsNothing) {
  MenuWorld m;
  m.store().set_int("totalenergy", 6);
  m.last_quit_ago(-hours(2));  // the stored time lies two hours ahead
  m.open();
  EXPECT_EQ(m.store().get_int("totalenergy"), 6);
  EXPECT_EQ(m.text("timer").text, "10:00");
  m.g.seconds(5.0);
  EXPECT_EQ(m.store().get_int("totalenergy"), 6) << "the countdown does not grant at once";
  EXPECT_EQ(m.stored_clock(), m.clock().now()) << "counting starts again from now";
  m.close();
  m.open();
  EXPECT_EQ(m.store().get_int("totalenergy"), 6);
}

// The countdown runs on the time passed, so its long runs step quarter-second frames: each
// frame still sees a refresh of the text (every 0.2 s), and the checks below fall on frame ends.
constexpr double kCountdownFrame = 0.25;

// Traced for two steps: at 61.5 s there are 538.5 s left, rounded up to 539, which is 8:59. At
// 600.5 s the first unit has been granted and 599.5 s of the next span remain, shown as 10:00.
TEST(Energy, TheCountdownShowsTheTimeLeftInSixtySecondMinutesAndGrantsAtItsEnd) {
  MenuWorld m;
  m.store().set_int("totalenergy", 6);
  m.last_quit_ago(seconds(0));
  const eng::DateTime start = m.stored_clock();
  m.open();
  struct Step {
    double at;  // seconds after the panel opened
    const char* shown;
    int energy;
  };
  // Shown rounded up to the second; half-second points keep each check clear of the 0.2 s refresh.
  const Step steps[] = {{0.5, "10:00", 6},  {1.5, "9:59", 6},    {59.5, "9:01", 6},   {60.5, "9:00", 6},
                        {61.5, "8:59", 6},  {300.5, "5:00", 6},  {599.5, "0:01", 6},  {600.5, "10:00", 7},
                        {601.5, "9:59", 7}, {1199.5, "0:01", 7}, {1200.5, "10:00", 8}};
  double elapsed = 0.0;
  for (const Step& s : steps) {
    // The table holds times since opening, so each step runs only the difference from the one
    // before.
    m.g.seconds(s.at - elapsed, kCountdownFrame);
    elapsed = s.at;
    SCOPED_TRACE("after " + std::to_string(s.at) + " s");
    EXPECT_EQ(m.text("timer").text, s.shown);
    EXPECT_EQ(m.store().get_int("totalenergy"), s.energy);
  }
  EXPECT_EQ(m.text("energyText").text, "7/10");
  EXPECT_EQ(m.stored_clock(), start + minutes(20)) << "each unit moves the clock on by its ten minutes";
}

// Seven minutes already passed leave 3:00, and 180.5 s carry the countdown just past its end. The
// further 1300 s would be worth two more units if it were still running.
TEST(Energy, TheCountdownStopsAtTheCap) {
  MenuWorld m;
  m.store().set_int("totalenergy", 10);
  m.last_quit_ago(minutes(7));
  m.open();
  EXPECT_EQ(m.text("timer").text, "3:00");
  m.g.seconds(180.5, kCountdownFrame);
  EXPECT_EQ(m.store().get_int("totalenergy"), 11);
  EXPECT_EQ(m.text("energyText").text, "10/10");
  EXPECT_EQ(lit_icons(m), 10);
  EXPECT_FALSE(m.shown("timer"));
  EXPECT_TRUE(m.energy().stop);
  m.g.seconds(1300.0, kCountdownFrame);
  EXPECT_EQ(m.store().get_int("totalenergy"), 11);
}

// Time spent at the cap must not count towards the next unit, or the first charge would be
// refunded early. The three minutes shifted here are therefore discarded and the timer starts at a
// full 10:00.
TEST(Energy, SpendingFromFullRestartsTheCountdownFromNow) {
  MenuWorld m;
  m.store().set_int("totalenergy", 11);
  m.last_quit_ago(hours(1));
  m.open();
  ASSERT_FALSE(m.shown("timer"));
  m.clock().shift(minutes(3));
  // SelectEnergy records the cost that ReduceEnergy then takes, so the order matters.
  m.listener().SelectEnergy(1);
  m.listener().ReduceEnergy();
  EXPECT_EQ(m.text("energyText").text, "9/10");
  EXPECT_TRUE(m.shown("timer"));
  EXPECT_EQ(m.text("timer").text, "10:00");
  EXPECT_EQ(m.stored_clock(), m.clock().now());
}

// The shift makes the time written at opening differ from the one expected at quitting.
TEST(Energy, QuittingStoresTheCurrentTime) {
  MenuWorld m;
  m.open();
  m.clock().shift(hours(3) + minutes(4));
  m.g.world().request_quit();
  EXPECT_EQ(m.store().get_string("sysString"), game::binary_date_text(m.clock().now()));
}

// A bad clock must cost the player no units and grant none, so the total stays 5 and a full span
// begins. The readable time written back keeps the next start from meeting the same text.
TEST(Energy, AnUnreadableStoredClockCountsAsNow) {
  for (const char* text : {"", "soon", "12abc", "99999999999999999999999", "-1"}) {
    SCOPED_TRACE(std::string("sysString \"") + text + "\"");
    MenuWorld m;
    m.store().set_int("totalenergy", 5);
    m.store().set_string("sysString", text);
    m.open();
    EXPECT_EQ(m.store().get_int("totalenergy"), 5);
    EXPECT_EQ(m.text("timer").text, "10:00");
    EXPECT_TRUE(m.g.log().contains(eng::LogLevel::error,
                                   "Energy clock unreadable, counting from now: \"" + std::string(text) + "\""));
    EXPECT_EQ(m.store().get_string("sysString"), game::binary_date_text(m.clock().now()));
  }
}

// Each cleared level is worth 5%, so 15 of 20 give 75% and a fill of 0.75. A stored 25 is held at
// 100%.
TEST(Energy, TheCompletionBarDividesTheClearedLevelsByTheStorysTwenty) {
  struct Case {
    int unlocked;
    const char* percent;
    float fill;
  };
  for (const Case c : {Case{0, "0%", 0.0f}, Case{1, "5%", 0.05f}, Case{3, "15%", 0.15f}, Case{15, "75%", 0.75f},
                       Case{19, "95%", 0.95f}, Case{20, "100%", 1.0f}, Case{25, "100%", 1.0f}}) {
    SCOPED_TRACE("UnlockedLevels " + std::to_string(c.unlocked));
    MenuWorld m;
    m.store().set_int("UnlockedLevels", c.unlocked);
    m.open();
    EXPECT_EQ(m.text("progressText").text, c.percent);
    EXPECT_FLOAT_EQ(m.element("progressFillImage").get_component<eng::Image>()->fill_amount(), c.fill);
  }
}

}  // namespace
