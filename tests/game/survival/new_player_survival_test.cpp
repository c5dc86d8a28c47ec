// The survival waves against the bot: a bot playing like a first-time player, with the starting
// gun and no medikits, survives wave 1 in most of a fixed set of seeds, and the bot at full skill
// survives the first five waves.

#include <gtest/gtest.h>

#include <iostream>

#include "support/new_player.h"
#include "survival_world.h"

namespace {

using survival_test::SurvivalWorld;

// Runs the waves until wave `last` has ended or the player died; true when it ended.
bool survive_until_wave_ends(SurvivalWorld& s, int last, double max_seconds) {
  const bool done = s.run_until(
      [&] {
        return s.player().dead() || s.spawner().waveNumber > last ||
               (s.spawner().waveNumber == last && !s.spawner().wave_running());
      },
      max_seconds);
  return done && !s.player().dead();
}

TEST(NewPlayerSurvival, SurvivesTheFirstWaveWithTheStartingGunInMostSeeds) {
  int survived = 0;
  for (std::uint32_t seed : testing_support::kNewPlayerSeeds) {
    SurvivalWorld s;
    s.world().random().reseed(seed);
    ASSERT_TRUE(testing_support::play_like_a_new_player(s.world()));
    const bool won = survive_until_wave_ends(s, 1, 180.0);
    std::cout << "seed " << seed << ": wave 1 " << (won ? "survived" : "lost") << " at " << s.now() << " s, player at "
              << s.player().whole_hit_points() << " hit points\n";
    if (won) ++survived;
  }
  const int seeds = static_cast<int>(testing_support::kNewPlayerSeeds.size());
  std::cout << "new player survives wave 1 in " << survived << " of " << seeds << " seeds\n";
  RecordProperty("wave1_survivals", survived);
  EXPECT_GT(survived * 2, seeds);
}

// The marksman rifle, as in the story levels' bot test.
constexpr int kBotGun = 7;

TEST(BotSurvival, TheBotSurvivesTheFirstFiveWaves) {
  SurvivalWorld s(2, kBotGun);
  ASSERT_TRUE(kit::set_bot(s.world(), true));
  const bool survived = survive_until_wave_ends(s, 5, 600.0);
  std::cout << "bot: wave " << s.spawner().waveNumber << " at " << s.now() << " s, player at "
            << s.player().whole_hit_points() << " hit points\n";
  EXPECT_TRUE(survived);
}

}  // namespace
