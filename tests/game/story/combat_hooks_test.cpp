// The two hooks through which the fight reports: every ragdoll death of a non-player character
// counts in story mode, a single-body death never does, a mode other than story or survival
// reports nothing, and the player's death fails the level once. Also: one ending per level, and
// the edge-climb trigger.

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/text/format.h"
#include "game/story/combat_hooks.h"
#include "game/story/edge_climb_trigger_activate.h"
#include "game/survival/game_manager_survival.h"
#include "game/survival/my_wave_manager.h"
#include "story_world.h"

namespace {

using game::Constants;
using story_test::StoryWorld;

// The hook runs inside kill(), so the count is right as soon as each call returns, with no frame
// needed. The first enemy dies a frame ahead of the others; the last two then die in the same
// frame and must be counted one by one, 2 to 1 to 0, with the ending starting at 0 and not at 1.
TEST(EnemyDeathHook, TwoDeathsInOneFrameCountDownToZeroAndStartTheClearSequence) {
  StoryWorld s;
  s.play(1);
  auto enemies = s.enemies();
  ASSERT_EQ(enemies.size(), 3u);
  StoryWorld::kill(*enemies[0]);
  EXPECT_EQ(Constants::enemiesLeft, 2);
  s.frames(1);
  StoryWorld::kill(*enemies[1]);
  EXPECT_EQ(Constants::enemiesLeft, 1);
  EXPECT_FALSE(Constants::allEnemiesDead);
  EXPECT_FALSE(s.manager().ending());
  StoryWorld::kill(*enemies[2]);
  EXPECT_EQ(Constants::enemiesLeft, 0);
  EXPECT_TRUE(Constants::allEnemiesDead);
  EXPECT_TRUE(s.manager().ending());
  // The clear menu is due 5.5 seconds after the last death, so 5.6 leaves a margin of six frames.
  s.seconds(5.6);
  EXPECT_TRUE(s.clear_menu_open());
}

TEST(EnemyDeathHook, ARagdollDeathOfACharacterThatWasNotSpawnedAlsoCounts) {
  StoryWorld s;
  s.play(1);
  eng::Object& stranger = kit::make_enemy(s.world(), {.position = {0, 0, 0}, .name = "Stranger"});
  s.frames(1);
  StoryWorld::kill(stranger);
  // The count falls from 3 to 2 although all three spawned enemies still live: the hook counts
  // deaths and does not ask where the character came from.
  EXPECT_EQ(Constants::enemiesLeft, 2);
}

TEST(EnemyDeathHook, ASingleBodyDeathIsNeverCounted) {
  StoryWorld s;
  s.play(1);
  eng::Object& lone = kit::make_enemy(s.world(), {.position = {0, 0, 0}, .single_body = true, .name = "Lone"});
  s.frames(1);
  StoryWorld::kill(lone);
  // This shows that the damage did kill, so the unchanged count below cannot come from a survivor.
  EXPECT_TRUE(lone.get_component<kit::NpcDamage>()->dead());
  EXPECT_EQ(Constants::enemiesLeft, 3);
  // A level whose last enemy has a single body therefore does not end by fighting.
  auto enemies = s.enemies();
  // Two counted deaths take 3 down to 1. Six seconds is longer than the 5.5 a clear sequence
  // needs, so a menu opened by mistake would be seen by the last check.
  StoryWorld::kill(*enemies[0]);
  StoryWorld::kill(*enemies[1]);
  EXPECT_EQ(Constants::enemiesLeft, 1);
  s.seconds(6.0);
  EXPECT_FALSE(s.clear_menu_open());
}

TEST(CombatHooks, WithSceneToLoadThreeNoLevelIsCreatedAndNoDeathReports) {
  StoryWorld s;
  Constants::enemiesLeft = 4;
  s.play(1, 0, 3);
  EXPECT_EQ(s.world().find("Level1(Clone)"), nullptr);  // no level is created
  // Read after the load and not taken to be the 4 set above, so the check below holds whether or
  // not loading the scene changes the count.
  const int left = Constants::enemiesLeft;
  eng::Object& stranger = kit::make_enemy(s.world(), {.position = {0, 0, 0}, .name = "Stranger"});
  s.frames(1);
  StoryWorld::kill(stranger);
  EXPECT_EQ(Constants::enemiesLeft, left);
  EXPECT_FALSE(Constants::allEnemiesDead);
  EXPECT_EQ(s.world().find_with_tag("Player"), nullptr);  // nobody is left falling through the void
  // Stays below the two seconds after which the main menu is requested, so these checks still look
  // at the gameplay scene.
  s.seconds(1.5);
  EXPECT_FALSE(s.fail_menu_open());
  EXPECT_FALSE(s.clear_menu_open());
  EXPECT_EQ(s.interstitials(), 0u);
}

TEST(StoryLevel, WithSceneToLoadThreeANoticeShowsAndTheMenusComeBackTwoSecondsLater) {
  StoryWorld s;
  s.play(1, 0, 3);
  eng::Object* cover = s.world().find("loadingPanel");
  ASSERT_NE(cover, nullptr);
  EXPECT_TRUE(cover->active_self());
  EXPECT_EQ(cover->get_component_in_children<eng::Text>()->text, "No mission to reload");
  s.seconds(1.9);
  // The two waits bracket the delay: nothing is requested after 1.9 seconds, and after 2.1 exactly
  // one load has been.
  EXPECT_TRUE(s.game().scene_loader().requests().empty());
  s.seconds(0.2);
  EXPECT_EQ(s.game().scene_loader().requests(), std::vector<std::string>{"Main_Menu"});
  EXPECT_EQ(Constants::sceneToLoad, 0);
}

TEST(PlayerDeathHook, RunsOncePerDeathSoOneFailMenuOpens) {
  StoryWorld s;
  s.play(1);
  int reports = 0;
  kit::CombatHooks& hooks = kit::CombatHooks::of(s.world());
  // The hook already in place is copied before it is replaced, and the lambda holds the copy by
  // value. Calling it keeps the fail sequence running; calling hooks.player_died from inside the
  // lambda would recurse without end.
  auto original = hooks.player_died;
  hooks.player_died = [&, original] {
    ++reports;
    original();
  };
  // Three lethal calls in one frame, two through damage and one straight to die(), must make a
  // single report.
  s.player().damage(1000.0f);
  s.player().damage(1000.0f);
  s.player().die();
  EXPECT_EQ(reports, 1);
  s.seconds(6.0);
  EXPECT_EQ(s.panels_tagged(game::tags::FailedMenu), 1u);
  EXPECT_EQ(s.interstitials(), 1u);
}

TEST(PlayerDeathHook, InSurvivalFailsTheRunAndStoresTheSurvivalTime) {
  StoryWorld s;
  // An old time longer than this run, which ends after about 5.13 seconds. The stored value must
  // be replaced by the shorter one, so it is the latest time and not the best.
  s.store().set_float("survivalTime", 12.0f);
  s.play(1, 0, 2);
  game::MyWaveManager* spawner = game::MyWaveManager::Instance.get();
  game::GameManagerSurvival* survival = game::GameManagerSurvival::Instance.get();
  ASSERT_NE(spawner, nullptr);
  ASSERT_NE(survival, nullptr);
  // A ragdoll death during the first wave reaches the wave spawner and counts against the wave.
  s.seconds(5.1);
  ASSERT_TRUE(spawner->wave_running());
  const int left = spawner->enemies;
  eng::Object& stranger = kit::make_enemy(s.world(), {.position = {0, 0, 0}, .name = "Stranger"});
  s.frames(1);
  StoryWorld::kill(stranger);
  EXPECT_EQ(spawner->enemies, left - 1);
  EXPECT_EQ(Constants::enemiesLeft, 0);  // survival counts in its wave spawner

  EXPECT_FALSE(survival->ending());
  s.player().damage(1000.0f);
  EXPECT_TRUE(survival->ending());
  // No frame runs between the death and this read, so level_time still has the value that was
  // stored.
  const float expected = static_cast<float>(s.world().time().level_time);
  EXPECT_FLOAT_EQ(s.store().get_float("survivalTime"), expected);
  // The 5.1 seconds waited, plus one frame from play() and one after the stranger was made: 5.1 +
  // 2/60 is about 5.133. The tolerance is three frames.
  EXPECT_NEAR(expected, 5.1f + 2.0f / 60.0f, 0.05f);
  EXPECT_TRUE(s.game().log().contains(eng::LogLevel::info, "Survival time    " + eng::format_float(expected)));
  s.seconds(6.0);
  EXPECT_EQ(s.panels_tagged(game::tags::FailedMenu), 1u);
}

TEST(EndSequence, ASecondEndRequestWhileOneRunsIsIgnored) {
  StoryWorld s;
  s.play(1);
  s.kill_all_enemies();
  ASSERT_TRUE(s.manager().ending());
  s.seconds(1.0);
  // The player dies during the clear sequence, and a stray ragdoll death takes the count below 0.
  s.player().damage(1000.0f);
  // A fail sequence mutes the sound at once, so full volume shows that the death started none.
  EXPECT_FLOAT_EQ(s.master_volume(), 1.0f);
  eng::Object& stranger = kit::make_enemy(s.world(), {.position = {0, 0, 0}, .name = "Stranger"});
  s.frames(1);
  StoryWorld::kill(stranger);
  // Three kills reached 0 and the stranger takes one more off: the count is not held at 0.
  EXPECT_EQ(Constants::enemiesLeft, -1);
  // Long enough for a second sequence of 5.5 seconds to finish, had either event started one.
  s.seconds(8.0);
  EXPECT_EQ(s.panels_tagged(game::tags::ClearMenu), 1u);
  EXPECT_EQ(s.panels_tagged(game::tags::FailedMenu), 0u);
  EXPECT_EQ(s.interstitials(), 1u);
}

TEST(EndSequence, AFailRequestDuringTheFailSequenceChangesNothing) {
  StoryWorld s;
  s.play(1);
  s.manager().FailMenu();
  s.seconds(3.0);
  s.manager().FailMenu();
  s.kill_all_enemies();
  // Nine seconds after the first request. A sequence started by the second request, at 3 seconds,
  // would have opened its panel by 8.5.
  s.seconds(6.0);
  EXPECT_EQ(s.panels_tagged(game::tags::FailedMenu), 1u);
  EXPECT_EQ(s.panels_tagged(game::tags::ClearMenu), 0u);
  EXPECT_EQ(s.interstitials(), 1u);
}

TEST(EndSequence, PausingStopsTheWaits) {
  StoryWorld s;
  s.play(1);
  s.kill_all_enemies();
  s.seconds(1.0);
  s.world().time().time_scale = 0.0f;
  s.seconds(10.0);
  EXPECT_FALSE(s.clear_menu_open());
  s.world().time().time_scale = 1.0f;
  // The waits follow scaled time: 1.0 second before the pause and 4.6 after it make 5.6, just past
  // the 5.5 needed. The ten seconds stepped at scale 0 add nothing.
  s.seconds(4.6);
  EXPECT_TRUE(s.clear_menu_open());
}

TEST(EdgeClimbTrigger, EnablesItsColliderWhenAnythingEntersAndLeavesItOn) {
  StoryWorld s;
  s.play(5);
  eng::Object* trigger = s.world().find("EdgeClimbTrigger1");
  ASSERT_NE(trigger, nullptr);
  auto* script = trigger->get_component<game::EdgeClimbTriggerActivate>();
  ASSERT_NE(script, nullptr);
  kit::BoxCollider* blocker = script->triggerToActivate.get();
  ASSERT_NE(blocker, nullptr);
  EXPECT_EQ(blocker->object().name(), "Platform1EdgeBlocker");
  // With nobody in the box the blocker must stay off, which rules out a trigger that fires by
  // itself.
  s.frames(5);
  EXPECT_FALSE(blocker->enabled());
  // A hostage-sized character dropped into the box.
  eng::Object& visitor =
      kit::make_hostage(s.world(), {.position = trigger->world_position() - glm::vec3(0, 0.9f, 0), .name = "Visitor"});
  s.frames(3);
  // The visitor is a hostage and not the player, so the trigger does not depend on who enters.
  EXPECT_TRUE(blocker->enabled());
  // Removing the visitor empties the box, and the blocker must still stay on.
  s.world().destroy(visitor);
  s.frames(3);
  EXPECT_TRUE(blocker->enabled());
}

}  // namespace
