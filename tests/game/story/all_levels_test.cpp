// Every story level can be won by fighting: with the bot playing, each of the twenty levels is
// cleared in headless play within kLimitSeconds of game time, every spawned enemy dying a counted
// ragdoll death, no hostage harmed and the level-clear menu opening.

#include <gtest/gtest.h>

#include <iostream>

#include "game/story/level_content.h"
#include "story_world.h"

namespace {

using game::Constants;
using story_test::DeathRecorder;
using story_test::StoryWorld;

constexpr double kLimitSeconds = 240.0;
// The marksman rifle: its accuracy keeps stray rounds off the hostages.
constexpr int kGun = 7;

// One case per level, so ctest runs them side by side and a failure names its level.
class AllStoryLevels : public ::testing::TestWithParam<int> {};

TEST_P(AllStoryLevels, TheBotClearsTheLevelByFightingWithinTheTimeLimit) {
  const int level = GetParam();
  StoryWorld s;
  s.play(level, kGun);
  DeathRecorder deaths(s.world());
  ASSERT_TRUE(kit::set_bot(s.world(), true));
  const auto enemies = s.enemies();
  ASSERT_EQ(enemies.size(), s.data().levels[static_cast<std::size_t>(level - 1)].enemy_spawns.size());
  const double started = s.now();
  const bool cleared = s.run_until([&] { return Constants::allEnemiesDead || s.player().dead(); }, kLimitSeconds);
  const double took = s.now() - started;
  std::cout << "level " << level << ": " << enemies.size() << " enemies, " << (cleared ? "" : "not ")
            << "cleared after " << took << " s of game time, player at " << s.player().whole_hit_points()
            << " hit points\n";
  ASSERT_TRUE(cleared);
  EXPECT_FALSE(s.player().dead());
  EXPECT_TRUE(Constants::allEnemiesDead);
  EXPECT_EQ(deaths.times.size(), enemies.size());
  for (eng::Object* enemy : enemies) EXPECT_TRUE(enemy->get_component<kit::NpcDamage>()->dead());
  eng::Object* level_object = s.world().find("Level" + std::to_string(level) + "(Clone)");
  ASSERT_NE(level_object, nullptr);
  auto* content = level_object->get_component<game::LevelContent>();
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->hostages_killed(), 0);
  ASSERT_TRUE(s.run_until([&] { return s.clear_menu_open(); }, 6.0));
}

INSTANTIATE_TEST_SUITE_P(Story, AllStoryLevels, ::testing::Range(1, 21), [](const ::testing::TestParamInfo<int>& info) {
  return "Level" + std::to_string(info.param);
});

}  // namespace
