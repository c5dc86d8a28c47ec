// The waves of a survival run: the first at 5 seconds with 3 enemies, each next one 12 seconds
// after the death that ended the last and one enemy bigger, 100 + 10 × n cash for ending wave n,
// the between-waves overlay from 3 to 8 seconds after that death, the wave messages and their
// log lines, deaths that belong to no running wave ignored, and pauses that stop the clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "engine/log/log.h"
#include "survival_world.h"

namespace {

using survival_test::DeathRecorder;
using survival_test::kFrame;
using survival_test::SurvivalWorld;

// The time a wave starts is due is checked on the frame that first reaches it.
constexpr double kDueSlack = 2 * kFrame;

bool at_a_spawn_point(SurvivalWorld& s, const eng::Object& enemy) {
  for (eng::Object* point : s.world().find_all_with_tag("enemyspawner")) {
    const glm::vec3 d = point->world_position() - enemy.world_position();
    if (std::hypot(d.x, d.z) < 0.05f) return true;
  }
  return false;
}

// Runs until wave n has started; the game time it started at.
double wait_for_wave(SurvivalWorld& s, int n, double max_seconds) {
  EXPECT_TRUE(s.run_until([&] { return s.spawner().waveNumber >= n; }, max_seconds)) << "wave " << n;
  return s.now();
}

TEST(Waves, TheBotFightsTheFirstWaveAndTheNextComesTwelveSecondsAfterTheLastDeathWithOneEnemyMore) {
  SurvivalWorld s;
  ASSERT_TRUE(kit::set_bot(s.world(), true));
  DeathRecorder deaths(s);
  const int cash = s.cash();

  s.seconds(4.9);
  EXPECT_EQ(s.spawner().waveNumber, 0);
  EXPECT_TRUE(s.enemies().empty());
  const double first = wait_for_wave(s, 1, 1.0);
  EXPECT_NEAR(first, 5.0, kDueSlack);
  const auto wave1 = s.enemies();
  ASSERT_EQ(wave1.size(), 3u);
  for (eng::Object* enemy : wave1) EXPECT_TRUE(at_a_spawn_point(s, *enemy));
  EXPECT_TRUE(s.game().log().contains(eng::LogLevel::info, "Wave Number 1"));
  ASSERT_EQ(s.messages_saying("Wave Number 1").size(), 1u);
  EXPECT_NEAR(s.messages_saying("Wave Number 1")[0].shown, first, kFrame / 2);

  // The bot plays the wave out.
  ASSERT_TRUE(s.run_until([&] { return !s.spawner().wave_running() || s.player().dead(); }, 180.0));
  ASSERT_FALSE(s.player().dead());
  ASSERT_EQ(deaths.times.size(), 3u);
  const double ended = deaths.times.back();
  std::cout << "wave 1: started at " << first << " s, last death at " << ended << " s, player at "
            << s.player().whole_hit_points() << " hit points\n";
  EXPECT_EQ(s.cash(), cash + 110);
  const auto end_message = s.messages_saying("Wave 1 Ended");
  ASSERT_EQ(end_message.size(), 1u);
  EXPECT_NEAR(end_message[0].shown, ended, kFrame / 2);

  // The overlay: hidden until 3 s after the last death, shown until 8 s.
  eng::Object* overlay = s.spawner().FakeLoading.get();
  ASSERT_NE(overlay, nullptr);
  s.run_until([&] { return s.now() >= ended + 2.9; }, 3.0);
  EXPECT_FALSE(overlay->active_self());
  s.run_until([&] { return s.now() >= ended + 3.1; }, 1.0);
  EXPECT_TRUE(overlay->active_self());
  s.run_until([&] { return s.now() >= ended + 7.9; }, 5.0);
  EXPECT_TRUE(overlay->active_self());
  s.run_until([&] { return s.now() >= ended + 8.1; }, 1.0);
  EXPECT_FALSE(overlay->active_self());
  EXPECT_EQ(s.spawner().waveNumber, 1);

  const double second = wait_for_wave(s, 2, 4.5);
  EXPECT_NEAR(second - ended, 12.0, kDueSlack);
  EXPECT_EQ(s.living_enemies().size(), 4u);
  EXPECT_EQ(s.enemies().size(), 4u) << "wave 1's bodies are cleared away before wave 2 comes";
  EXPECT_TRUE(s.game().log().contains(eng::LogLevel::info, "Wave Number 2"));
  EXPECT_EQ(s.messages_saying("Wave Number 2").size(), 1u);
  EXPECT_EQ(s.cash(), cash + 110);
}

// What the player sees: the spawner puts each wave message into the HUD's message box, which
// shows it for 2 seconds of game time; a pause while it shows does not count.
TEST(Waves, EachWaveMessageShowsInTheHudsBoxForTwoSecondsOfGameTime) {
  struct Case {
    const char* name;
    double pause_real_seconds;  // paused this long, one second into each message
  };
  for (const Case& c : {Case{"no pause", 0.0}, Case{"paused while it shows", 1.5}}) {
    SCOPED_TRACE(c.name);
    SurvivalWorld s;
    const double started = wait_for_wave(s, 1, 6.0);
    if (c.pause_real_seconds > 0.0) {
      s.seconds(1.0);
      s.pause_for(c.pause_real_seconds);
    }
    s.seconds(2.5);
    const auto start_message = s.messages_saying("Wave Number 1");
    ASSERT_EQ(start_message.size(), 1u);
    EXPECT_NEAR(start_message[0].shown, started, kFrame / 2);
    EXPECT_NEAR(start_message[0].hidden, started + 2.0, kDueSlack);

    s.kill_living_enemies();
    const double ended = s.now();
    if (c.pause_real_seconds > 0.0) {
      s.seconds(1.0);
      s.pause_for(c.pause_real_seconds);
    }
    s.seconds(2.5);
    const auto end_message = s.messages_saying("Wave 1 Ended");
    ASSERT_EQ(end_message.size(), 1u);
    EXPECT_NEAR(end_message[0].shown, ended, kDueSlack);
    EXPECT_NEAR(end_message[0].hidden, ended + 2.0, kDueSlack);
  }
}

// Wave n on its own: the spawner is set, before the first wave goes out, as if n - 1 waves had
// been fought, so each case plays one wave instead of all before it (ctest runs them side by
// side). The waves growing and paying in turn is checked by the run of three below.
class WaveN : public ::testing::TestWithParam<int> {};

TEST_P(WaveN, HasNPlusTwoEnemiesPaysOneHundredPlusTenNAndTheNextHasOneMore) {
  const int n = GetParam();
  SurvivalWorld s;
  kit::set_god_mode(s.world(), true);  // the enemies shoot while they stand; this is about the waves
  s.store().set_int("TotalCash", 500);
  s.frames(1);
  ASSERT_EQ(s.spawner().waveNumber, 0);
  s.spawner().waveNumber = n - 1;
  s.spawner().totalEnemies = n + 2;
  wait_for_wave(s, n, 6.0);
  ASSERT_EQ(s.spawner().waveNumber, n);
  ASSERT_TRUE(s.wave_let_out());
  ASSERT_EQ(s.living_enemies().size(), static_cast<std::size_t>(n + 2));
  s.seconds(2.5);  // past the start message; the end message would write over it
  s.kill_living_enemies();
  EXPECT_FALSE(s.spawner().wave_running());
  EXPECT_EQ(s.cash(), 500 + 100 + 10 * n);
  s.frames(1);
  EXPECT_EQ(s.messages_saying("Wave " + std::to_string(n) + " Ended").size(), 1u);
  const std::string line = "Wave Number " + std::to_string(n);
  EXPECT_TRUE(s.game().log().contains(eng::LogLevel::info, line)) << line;
  const auto shown = s.messages_saying(line);
  ASSERT_EQ(shown.size(), 1u) << line;
  EXPECT_NEAR(shown[0].hidden - shown[0].shown, 2.0, kDueSlack) << line;
  wait_for_wave(s, n + 1, 13.0);
  ASSERT_TRUE(s.wave_let_out());
  EXPECT_EQ(s.living_enemies().size(), static_cast<std::size_t>(n + 3));
}

INSTANTIATE_TEST_SUITE_P(Survival, WaveN, ::testing::Range(1, 11),
                         [](const ::testing::TestParamInfo<int>& info) { return "Wave" + std::to_string(info.param); });

TEST(Waves, ThreeWavesInARowGrowByOneEachAndPayInTurn) {
  SurvivalWorld s;
  kit::set_god_mode(s.world(), true);
  s.store().set_int("TotalCash", 500);
  int expected_cash = 500;
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE("wave " + std::to_string(n));
    wait_for_wave(s, n, 13.0);
    ASSERT_EQ(s.living_enemies().size(), static_cast<std::size_t>(n + 2));
    s.seconds(2.5);
    s.kill_living_enemies();
    expected_cash += 100 + 10 * n;
    EXPECT_EQ(s.cash(), expected_cash);
    s.frames(1);
    EXPECT_EQ(s.messages_saying("Wave " + std::to_string(n) + " Ended").size(), 1u);
  }
  EXPECT_EQ(s.cash(), 500 + 110 + 120 + 130);
  wait_for_wave(s, 4, 13.0);
  EXPECT_EQ(s.living_enemies().size(), 6u);
  for (int n = 1; n <= 4; ++n) {
    const std::string line = "Wave Number " + std::to_string(n);
    EXPECT_TRUE(s.game().log().contains(eng::LogLevel::info, line)) << line;
    ASSERT_EQ(s.messages_saying(line).size(), 1u) << line;
  }
}

TEST(Waves, ADeathWhileNoWaveRunsIsIgnored) {
  SurvivalWorld s;
  s.seconds(2.0);
  s.kill_a_stranger();  // before the first wave
  EXPECT_EQ(s.spawner().enemies, 3);
  EXPECT_EQ(s.cash(), 0);

  wait_for_wave(s, 1, 4.0);
  ASSERT_EQ(s.living_enemies().size(), 3u);
  s.frames(1);
  s.kill_living_enemies();
  const double ended = s.now();
  EXPECT_EQ(s.cash(), 110);

  // Two more deaths between the waves: no second pay, no repeated end message, no extra wave.
  s.seconds(1.0);
  s.kill_a_stranger();
  s.kill_a_stranger();
  EXPECT_EQ(s.cash(), 110);
  EXPECT_EQ(s.messages_saying("Wave 1 Ended").size(), 1u);
  wait_for_wave(s, 2, 12.0);
  EXPECT_NEAR(s.now() - ended, 12.0, kDueSlack);
  EXPECT_EQ(s.living_enemies().size(), 4u);
  s.seconds(30.0);
  EXPECT_EQ(s.spawner().waveNumber, 2);
  EXPECT_EQ(s.cash(), 110);
}

TEST(Waves, AnyRagdollDeathDuringAWaveCountsAgainstIt) {
  SurvivalWorld s;
  wait_for_wave(s, 1, 6.0);
  auto wave = s.living_enemies();
  ASSERT_EQ(wave.size(), 3u);
  s.frames(1);
  SurvivalWorld::kill(*wave[0]);
  s.kill_a_stranger();
  EXPECT_TRUE(s.spawner().wave_running());
  SurvivalWorld::kill(*wave[1]);
  EXPECT_FALSE(s.spawner().wave_running());
  EXPECT_EQ(s.cash(), 110);
  // The enemy still standing is left to the next wave's fight.
  wait_for_wave(s, 2, 13.0);
  EXPECT_EQ(s.living_enemies().size(), 5u);
}

TEST(Waves, ADeadBodyIsClearedAwayWithItsPhysicsBodiesAfterItHasLainAWhile) {
  SurvivalWorld s;
  kit::set_god_mode(s.world(), true);
  wait_for_wave(s, 1, 6.0);
  auto wave = s.living_enemies();
  ASSERT_EQ(wave.size(), 3u);
  const eng::Handle<eng::Object> body(wave[0]);
  const kit::PhysicsWorld& physics = kit::PhysicsWorld::of(s.world());
  SurvivalWorld::kill(*wave[0]);
  s.frames(1);
  const std::size_t with_body = physics.body_count();
  constexpr double kLifetime = game::MyWaveManager::kBodyLifetime;
  s.seconds(kLifetime - 0.5);
  EXPECT_TRUE(body.get()) << "the body went before it had lain " << kLifetime << " s";
  s.seconds(1.0);
  EXPECT_FALSE(body.get()) << "the body is still there after " << kLifetime + 0.5 << " s";
  EXPECT_LT(physics.body_count(), with_body);
  // The rest of the wave still counts down to its end as before.
  s.kill_living_enemies();
  EXPECT_FALSE(s.spawner().wave_running());
}

TEST(Waves, PausingBetweenWavesDelaysTheNextByThePause) {
  SurvivalWorld s;
  wait_for_wave(s, 1, 6.0);
  s.frames(1);
  s.kill_living_enemies();
  const double ended = s.now();
  const double ended_real = s.world().time().real_time;
  s.seconds(5.0);
  s.pause_for(10.0);
  EXPECT_EQ(s.spawner().waveNumber, 1);
  eng::Object* overlay = s.spawner().FakeLoading.get();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->active_self());  // 5 s in: the overlay waits with the clock
  wait_for_wave(s, 2, 8.0);
  EXPECT_NEAR(s.now() - ended, 12.0, kDueSlack);
  EXPECT_NEAR(s.world().time().real_time - ended_real, 22.0, kDueSlack);
}

}  // namespace
