// Fairness for a newcomer: a bot playing like a first-time player, with the starting gun and no
// medikits, wins story level 1 in most of a fixed set of seeds.

#include <gtest/gtest.h>

#include <iostream>

#include "story_world.h"
#include "support/new_player.h"

namespace {

using game::Constants;
using story_test::StoryWorld;

constexpr double kLimitSeconds = 240.0;
constexpr int kStartingGun = 0;

TEST(NewPlayer, ClearsLevelOneWithTheStartingGunInMostSeeds) {
  int cleared = 0;
  for (std::uint32_t seed : testing_support::kNewPlayerSeeds) {
    StoryWorld s;
    s.world().random().reseed(seed);
    s.play(1, kStartingGun);
    ASSERT_TRUE(testing_support::play_like_a_new_player(s.world()));
    const double started = s.now();
    const bool won = s.run_until([&] { return Constants::allEnemiesDead || s.player().dead(); }, kLimitSeconds) &&
                     !s.player().dead();
    std::cout << "seed " << seed << ": " << (won ? "cleared" : "lost") << " after " << s.now() - started
              << " s, player at " << s.player().whole_hit_points() << " hit points\n";
    if (won) ++cleared;
  }
  const int seeds = static_cast<int>(testing_support::kNewPlayerSeeds.size());
  std::cout << "new player clears level 1 in " << cleared << " of " << seeds << " seeds\n";
  RecordProperty("level1_clears", cleared);
  EXPECT_GT(cleared * 2, seeds);
}

}  // namespace
