// A killed hostage fails a story level through the HUD's message and Fail; without a story
// controller Fail changes nothing. The wave spawner's messages use the same message box.

#include <gtest/gtest.h>

#include "game/story/level_content.h"
#include "hud_world.h"

namespace {

using hud_test::HudWorld;

TEST(HostageKilled, InLevelElevenTheMessageShowsAndTheLevelFailsTwoSecondsLater) {
  HudWorld h;
  h.play(11);
  // Idle enemies cannot kill the player, so the ending seen below comes from the hostage alone.
  h.stand_down_enemies();
  h.frames(5);
  eng::Object* girl = h.world().find("Girl");
  ASSERT_NE(girl, nullptr);
  girl->get_component<kit::NpcDamage>()->apply_damage(10000.0f);
  h.frames(1);
  const double killed = h.world().time().game_time;
  ASSERT_TRUE(h.shown("dialogPanel"));
  EXPECT_EQ(h.text_of("Message"), "A Hostage has been Killed");
  game::GameManager& story = *game::GameManager::Instance.get();
  EXPECT_FALSE(story.ending());

  // 1.9 s stays just short of the two seconds and the further 0.15 s passes them, so the two waits
  // bracket the moment Fail runs.
  h.seconds(1.9);
  EXPECT_FALSE(story.ending());
  EXPECT_TRUE(h.shown("dialogPanel"));
  h.seconds(0.15);
  EXPECT_TRUE(story.ending());
  EXPECT_FALSE(h.hud_object("dialogPanel")->active_self());
  EXPECT_FLOAT_EQ(h.world().audio().master_volume(), 0.0f);
  EXPECT_EQ(h.world().find_with_tag("Player"), nullptr);

  const double failed = h.world().time().game_time;
  EXPECT_NEAR(failed - killed, 2.0, 0.1);
  while (h.panel(game::tags::FailedMenu) == nullptr && h.world().time().game_time < failed + 7.0) h.frames(1);
  ASSERT_NE(h.panel(game::tags::FailedMenu), nullptr);
  // The time in failed was read about 0.05 s after Fail itself, 1.9 + 0.15 against 2.0, which the
  // tolerance of 0.1 absorbs.
  EXPECT_NEAR(h.world().time().game_time - failed, 5.5, 0.1);
}

TEST(HostageKilled, TheHudListensOnceToTheLevelsEvent) {
  HudWorld h;
  h.play(11);
  auto* content = h.world().find("Level11(Clone)")->get_component<game::LevelContent>();
  ASSERT_NE(content, nullptr);
  // One entry means one kill starts one message; a second listener would run ShowDialogAndFail
  // twice.
  ASSERT_EQ(content->onHostageKilled.size(), 1u);
  EXPECT_EQ(content->onHostageKilled[0].target.get(), &h.hud());
  EXPECT_EQ(content->onHostageKilled[0].operation, "ShowDialogAndFail");
}

TEST(HudFail, WithoutAStoryControllerFailDoesNothing) {
  HudWorld h;
  h.play(1, 2);  // survival: the story controller has stepped aside
  h.frames(2);
  ASSERT_EQ(h.world().find_with_tag("GameManager"), nullptr);
  h.hud().ShowDialogAndFail();
  EXPECT_TRUE(h.shown("dialogPanel"));
  // By 2.1 s the message has gone and its own Fail has run without a controller; the direct call
  // below repeats that without the message.
  h.seconds(2.1);
  EXPECT_FALSE(h.hud_object("dialogPanel")->active_self());
  h.hud().Fail();
  // Longer than the 5.5 s a story failure takes to open its panel, so an ending that had started
  // would show by now.
  h.seconds(6.0);
  EXPECT_EQ(h.panel(game::tags::FailedMenu), nullptr);
  EXPECT_NE(h.world().find_with_tag("Player"), nullptr);
  EXPECT_TRUE(h.hud_root().active_self());
}

}  // namespace
