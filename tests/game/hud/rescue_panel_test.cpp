// The rescue options panel opened from the HUD, and the health bar following the hit points.

#include <gtest/gtest.h>

#include "hud_world.h"
#include "support/require.h"

namespace {

using hud_test::HudWorld;

// Each test starts with play running, the enemies stood down and the panel already opened through
// the HUD's MoreOptions button. The tests then press the panel's buttons by name, move time on
// through h, and read back the clock, the hit points and the message box. If that first press
// fails, the ASSERT ends the setup and the test body does not run.
class RescuePanel : public ::testing::Test {
 protected:
  void SetUp() override {
    h.play();
    h.stand_down_enemies();
    ASSERT_TRUE(h.press_hud("MoreOptions"));
    h.frames(1);
  }
  // Looks the panel up by tag on every call, so nothing is kept from before a close. A test that
  // expects the panel to be gone asks h.panel() for null instead.
  eng::Object& panel() {
    return testing_support::require(h.panel(game::tags::OtherOptionsPanel), "the other options panel");
  }
  eng::Object& box() {
    return testing_support::require(panel().find_descendant("dialogPanel"), "the panel's dialogPanel");
  }
  HudWorld h;
};

TEST_F(RescuePanel, OpensWithAClickAndTheClockStopped) {
  ASSERT_NE(h.panel(game::tags::OtherOptionsPanel), nullptr);
  EXPECT_EQ(panel().name(), "OtherOptions(Clone)");
  EXPECT_FLOAT_EQ(h.time_scale(), 0.0f);
  EXPECT_TRUE(h.playing("buttonclick"));
  EXPECT_FALSE(box().active_self());
}

class RescuePanelButtons : public RescuePanel, public ::testing::WithParamInterface<const char*> {};

TEST_P(RescuePanelButtons, ShowNoAdForTwoAndAHalfSecondsOfRealTimeAndGiveNothing) {
  // Both values are taken before the press, so the checks at the end measure what the button
  // itself changed.
  const float hp = h.player().hit_points;
  const std::size_t ads = h.fakes().journal->calls().size();
  ASSERT_TRUE(HudWorld::press(panel(), GetParam()));
  EXPECT_TRUE(box().active_self());
  EXPECT_EQ(box().get_component_in_children<eng::Text>()->text, "No Ad avalible");
  // The clock stands at zero here, so a message timed in game time would never end. 2.4 s and then
  // 2.55 s bracket the expected 2.5 s.
  h.seconds(2.4);
  EXPECT_TRUE(box().active_self());
  h.seconds(0.15);
  EXPECT_FALSE(box().active_self());
  EXPECT_FLOAT_EQ(h.time_scale(), 0.0f);
  EXPECT_FLOAT_EQ(h.player().hit_points, hp);
  EXPECT_EQ(h.fakes().journal->calls().size(), ads);  // no network was asked for anything
}

INSTANTIATE_TEST_SUITE_P(Buttons, RescuePanelButtons, ::testing::Values("WatchForHealth"));

TEST_F(RescuePanel, WithoutAStoreTheRemoveAdsButtonIsHidden) {
  eng::Object* no_ads = panel().find_descendant("NoAds");
  ASSERT_NE(no_ads, nullptr);
  EXPECT_FALSE(no_ads->active_in_hierarchy());
  // The press on the hidden button is expected to report failure, so it can't be used either.
  EXPECT_FALSE(HudWorld::press(panel(), "NoAds"));
}

TEST_F(RescuePanel, CloseResumesPlayAndAWaitingHealGoesOn) {
  // A heal pressed just before the panel opened waits with the stopped clock.
  h.world().time().time_scale = 1.0f;
  game::close_panel(h.world(), game::tags::OtherOptionsPanel);
  h.frames(1);
  h.store().set_int("TotalMedikits", 1);
  h.hud().BuyAndUpdateMedikitStatus();
  // From 100 hit points this leaves 50, and the heal is worth 30, hence the 80 at the end.
  h.player().damage(50.0f);
  ASSERT_TRUE(h.press_hud("ConsumeAndUpdateMedikitStatus"));
  h.seconds(0.5);
  ASSERT_TRUE(h.press_hud("MoreOptions"));
  h.frames(1);
  // Three seconds of real time must not advance the heal. It has had about 0.5 s of game time so
  // far, and the last 0.8 s after closing completes it.
  h.seconds(3.0);
  EXPECT_FLOAT_EQ(h.player().hit_points, 50.0f);

  ASSERT_TRUE(HudWorld::press(panel(), "CloseOtherOptions"));
  EXPECT_FLOAT_EQ(h.time_scale(), 1.0f);
  EXPECT_TRUE(h.playing("back"));
  // The clock is already running right after the press, but the panel is only checked as gone a
  // frame later.
  h.frames(1);
  EXPECT_EQ(h.panel(game::tags::OtherOptionsPanel), nullptr);
  h.seconds(0.8);
  EXPECT_FLOAT_EQ(h.player().hit_points, 80.0f);
}

TEST_F(RescuePanel, AMessageStillShowingEndsWithThePanel) {
  ASSERT_TRUE(HudWorld::press(panel(), "WatchForHealth"));
  ASSERT_TRUE(HudWorld::press(panel(), "CloseOtherOptions"));
  // Runs past the message's 2.5 s, so a routine that outlived its panel would have had time to
  // report an error.
  h.seconds(3.0);
  EXPECT_EQ(h.world().find("OtherOptions(Clone)"), nullptr);
  EXPECT_FALSE(h.game().log().contains(eng::LogLevel::error, "Routine"));
}

TEST(HealthBar, FollowsTheHitPointsAsAFractionOfTheStartingValue) {
  HudWorld h;
  h.play();
  h.stand_down_enemies();
  h.frames(1);
  auto* bar = h.hud_root().find_descendant("fillBar")->get_component<game::ImageHealthScript>();
  eng::Image& fill = *bar->fillBar.get();
  EXPECT_EQ(&fill, bar->object().get_component<eng::Image>());
  EXPECT_FLOAT_EQ(bar->startingHealth, 100.0f);
  EXPECT_FLOAT_EQ(fill.fill_amount(), 1.0f);

  h.player().damage(60.0f);
  h.frames(1);
  // 100 - 60 leaves 40, and 40 / 100 fills 0.4 of the bar.
  EXPECT_FLOAT_EQ(bar->healthScriptRef, 40.0f);
  EXPECT_FLOAT_EQ(fill.fill_amount(), 0.4f);
  h.player().heal(30.0f, false);
  h.frames(1);
  EXPECT_FLOAT_EQ(fill.fill_amount(), 0.7f);
  h.player().damage(25.5f);  // 44.5 hit points show as 44
  h.frames(1);
  EXPECT_FLOAT_EQ(bar->healthScriptRef, 44.0f);
  EXPECT_FLOAT_EQ(fill.fill_amount(), 0.44f);
  // The death hides the HUD at once (the fail sequence); the bar has its last value all the same.
  h.player().damage(500.0f);
  // No frame runs between the damage and this check, so the value has to arrive with the damage
  // call. The 500 exceeds the 44.5 left, and the bar gets 0, not a negative number.
  EXPECT_FLOAT_EQ(bar->healthScriptRef, 0.0f);
}

// The expected fill is current / starting, held between 0 and 1: 50 of 200 gives 0.25, and 150 of
// 100 gives 1. A starting value of 0 has no scale to divide by and must show empty.
struct BarCase {
  float starting;
  float current;
  float fill;
};

class HealthBarScale : public ::testing::TestWithParam<BarCase> {};

TEST_P(HealthBarScale, ClampsToTheBarAndShowsEmptyWithoutAFullScale) {
  const BarCase c = GetParam();
  eng::World world(std::make_shared<eng::Log>());
  eng::Object& object = world.create("fillBar");
  auto& image = object.add_component<eng::Image>();
  image.filled = true;
  auto& bar = object.add_component<game::ImageHealthScript>();
  // The value present at the first frame becomes the full scale; the one set after that frame is
  // measured against it.
  bar.healthScriptRef = c.starting;
  world.frame(1.0 / 60.0);
  EXPECT_EQ(bar.fillBar.get(), &image);
  bar.healthScriptRef = c.current;
  world.frame(1.0 / 60.0);
  EXPECT_FLOAT_EQ(image.fill_amount(), c.fill);
  // Only the fill is clamped: the remembered health keeps the raw value, such as 150 or -10.
  EXPECT_FLOAT_EQ(bar.oldHealth, c.current);
}

INSTANTIATE_TEST_SUITE_P(Cases, HealthBarScale,
                         ::testing::Values(BarCase{100.0f, 150.0f, 1.0f}, BarCase{100.0f, 25.0f, 0.25f},
                                           BarCase{100.0f, -10.0f, 0.0f}, BarCase{0.0f, 50.0f, 0.0f},
                                           BarCase{200.0f, 50.0f, 0.25f}));

}  // namespace
