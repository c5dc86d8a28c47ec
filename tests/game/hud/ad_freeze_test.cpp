// A full-screen ad freezes a running fight and gives the clock back as it was when it closes;
// an ending and a clock already stopped by a shop are left alone.

#include <gtest/gtest.h>

#include "game/hud/ad_freeze.h"
#include "hud_world.h"

namespace {

using hud_test::HudWorld;

TEST(AdFreeze, AnAdDuringPlayStopsTheClockAndItsCloseRestoresTheScaleItHad) {
  HudWorld h;
  h.play();
  h.frames(2);
  h.world().time().time_scale = 0.5f;
  *h.fakes().full_screen = true;
  h.frames(1);
  EXPECT_FLOAT_EQ(h.time_scale(), 0.0f);
  const double frozen_at = h.world().time().game_time;
  h.seconds(5.0);
  EXPECT_DOUBLE_EQ(h.world().time().game_time, frozen_at);
  *h.fakes().full_screen = false;
  h.frames(1);
  EXPECT_FLOAT_EQ(h.time_scale(), 0.5f);
}

TEST(AdFreeze, AnAdOverAShopLeavesTheClockToTheShop) {
  HudWorld h;
  h.play();
  ASSERT_TRUE(h.press_hud("ShowMedikitMenu"));
  *h.fakes().full_screen = true;
  h.frames(2);
  *h.fakes().full_screen = false;
  h.frames(2);
  EXPECT_FLOAT_EQ(h.time_scale(), 0.0f);  // the shop is still open
}

TEST(AdFreeze, TheEndingsInterstitialDoesNotStopItsSequence) {
  HudWorld h;
  h.play();
  h.frames(2);
  h.player().damage(10000.0f);
  h.seconds(4.1);  // the fail sequence asks for its interstitial 4 s in
  *h.fakes().full_screen = true;
  h.frames(1);
  EXPECT_FLOAT_EQ(h.time_scale(), 1.0f);
  h.seconds(1.5);
  EXPECT_NE(h.panel(game::tags::FailedMenu), nullptr);
}

}  // namespace
