// How an enemy fights beyond walking: it hears the player's shots and explosions within its
// ranges and goes to look, runs clear of a live grenade, waits for a fire token before a burst,
// and hurries its first shots at a player it has just spotted.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "kit/effects/combat_events.h"
#include "support/kit_world.h"

namespace kit {
namespace {

using test::KitWorld;

// A god-mode player out of every enemy's sight behind a long wall at the south.
PlayerRig hidden_player(KitWorld& w) {
  // The wall spans x from -20 to 20. Even from the explosion place at (-15, 10), the line to the
  // player at (0, 16) crosses z = 12 at x = -10, so an enemy that goes to look still meets the
  // wall and not the player.
  make_box(w.world(), {.position = {0, 1.5f, 12}, .size = {40, 3, 0.5f}, .name = "Wall"});
  PlayerRig rig = make_player_rig(w.world(), {.position = {0, 0, 16}, .guns = test::test_guns()});
  rig.status->god_mode = true;
  return rig;
}

// The explosion flag picks which event is sent; by_player matters for shots only, as the explosion
// event is given just a centre and a radius.
struct NoiseCase {
  const char* what;
  glm::vec3 at;
  bool by_player;
  bool explosion;
  bool goes_to_look;
};

class EnemyHearingTest : public ::testing::TestWithParam<NoiseCase> {};

TEST_P(EnemyHearingTest, ANoiseWithinRangeSendsAnIdleEnemyToLook) {
  const NoiseCase& c = GetParam();
  KitWorld w;
  w.floor();
  hidden_player(w);
  EnemyTuning tuning;
  // The two ranges differ so that 25 m separates them: from (0, -10) the shot at (0, 15) is beyond
  // 20 m and goes unheard, while the explosion at (-15, 10), equally far, is within 35 m.
  tuning.hearing_range = 20.0f;
  tuning.explosion_hearing_range = 35.0f;
  eng::Object& enemy = make_enemy(w.world(), {.position = {0, 0, -10}, .tuning = tuning});
  auto* ai = enemy.get_component<EnemyAi>();
  w.frames(2);
  // Starting from idle shows that a later change of state comes from the noise and not from a
  // sighting.
  ASSERT_EQ(ai->state(), EnemyState::idle);
  if (c.explosion) {
    CombatEvents::of(w.world()).explosion({.centre = c.at, .radius = 6.0f});
  } else {
    CombatEvents::of(w.world()).shot({.from = c.at, .to = c.at + glm::vec3(0, 0, -5), .by_player = c.by_player});
  }
  w.frames(1);
  EXPECT_EQ(ai->state() == EnemyState::investigate, c.goes_to_look) << c.what;
  float closest = 1e30f;
  // The nearest approach over 14 s is kept, not the last position, because the enemy may move on
  // after looking. The noise's height is dropped, as the enemy's position is at floor level.
  for (int f = 0; f < 60 * 14; ++f) {
    w.frames(1);
    closest = std::min(closest, glm::distance(enemy.world_position(), glm::vec3(c.at.x, 0, c.at.z)));
  }
  if (c.goes_to_look) {
    EXPECT_LT(closest, 1.6f) << c.what << ": it came to the place";
    EXPECT_EQ(ai->state(), EnemyState::idle) << c.what << ": having looked about, it gives up";
  } else {
    EXPECT_LT(glm::distance(enemy.world_position(), glm::vec3(0, 0, -10)), 0.05f) << c.what << ": it stayed put";
  }
}

// The cases are named by index because the descriptions hold spaces and apostrophes, which
// googletest does not accept in test names.
INSTANTIATE_TEST_SUITE_P(Noises, EnemyHearingTest,
                         ::testing::Values(NoiseCase{"the player's shot 12 m off", {8, 1.6f, -1}, true, false, true},
                                           NoiseCase{"the player's shot 25 m off", {0, 1.6f, 15}, true, false, false},
                                           NoiseCase{"a comrade's shot 12 m off", {8, 1.6f, -1}, false, false, false},
                                           NoiseCase{"an explosion 25 m off", {-15, 0.2f, 10}, false, true, true},
                                           NoiseCase{"an explosion 40 m off", {-20, 0.2f, 24}, false, true, false}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(EnemyGrenadeTest, AnEnemyRunsClearOfALiveGrenadeAndSurvivesItsBlast) {
  KitWorld w;
  w.floor();
  hidden_player(w);
  eng::Object& enemy = make_enemy(w.world(), {.position = {0, 0, -5}});
  auto* npc = enemy.get_component<NpcDamage>();
  w.frames(2);
  // The grenade lies 1 m from the enemy, and its full 150 damage would exceed the default 100 hit
  // points. Standing still is therefore no way to pass.
  const GrenadeStats stats{.fuse_seconds = 2.5f, .radius = 6.0f, .damage = 150.0f};
  eng::Object& grenade = spawn_grenade(w.world(), {1, 0.2f, -5}, glm::vec3(0.0f), stats, nullptr);
  const glm::vec3 at = grenade.world_position();
  bool evaded = false;
  // These 2 s end half a second before the 2.5 s fuse, so the distance is measured while the
  // grenade is still live. The flag stays set once evade is seen, since the enemy may leave that
  // state as soon as it is clear.
  for (int f = 0; f < 60 * 2; ++f) {
    w.frames(1);
    evaded = evaded || enemy.get_component<EnemyAi>()->state() == EnemyState::evade;
  }
  EXPECT_TRUE(evaded);
  EXPECT_GT(glm::distance(glm::vec2(enemy.world_position().x, enemy.world_position().z), glm::vec2(at.x, at.z)),
            stats.radius)
      << "out of the blast before the fuse runs out";
  // This brings the time since the throw to 3 s, half a second past the blast. Full hit points
  // then rule out even a graze.
  w.seconds(1.0);
  EXPECT_FALSE(npc->dead());
  EXPECT_EQ(npc->hit_points, npc->max_hit_points);
  EXPECT_NE(enemy.get_component<EnemyAi>()->state(), EnemyState::evade) << "back to the fight once it has gone off";
}

class FireTokenTest : public ::testing::TestWithParam<int> {};

TEST_P(FireTokenTest, NoMoreEnemiesFireAtOnceThanTheTokensAllowAndEveryOneGetsATurn) {
  const int limit = GetParam();
  KitWorld w;
  w.floor();
  PlayerRig rig = make_player_rig(w.world(), {.position = {0, 0, 0}, .guns = test::test_guns()});
  // God mode keeps the player alive for the whole 12 s, long enough for the tokens to go round all
  // four enemies.
  rig.status->god_mode = true;
  EnemyTuning tuning;
  tuning.shooters_at_once = limit;
  std::vector<EnemyAi*> enemies;
  for (float x : {-6.0f, -2.0f, 2.0f, 6.0f}) {
    eng::Object& e =
        make_enemy(w.world(), {.position = {x, 0, -10}, .rotation_degrees = {0, 180, 0}, .tuning = tuning});
    enemies.push_back(e.get_component<EnemyAi>());
  }
  // This is the world's own token set, the one to watch for its enemies. Tokens expire, so the
  // number held has to be asked for at the current game time.
  FireTokens& tokens = FireTokens::of(w.world());
  int most_held = 0;
  for (int f = 0; f < 60 * 12; ++f) {
    w.frames(1);
    most_held = std::max(most_held, tokens.held(w.world().time().game_time));
  }
  // Equality checks both sides: the limit is never passed, and it is reached in some frame. With a
  // limit of 4 all four enemies must hold a token at once; with 1 they can only take turns.
  EXPECT_EQ(most_held, limit);
  for (EnemyAi* ai : enemies) EXPECT_GT(ai->shots_fired(), 0);
}

INSTANTIATE_TEST_SUITE_P(Limits, FireTokenTest, ::testing::Values(1, 2, 4));

TEST(FireTokenTest, ATokenOfADeadOrLingeringHolderIsFreeAgain) {
  KitWorld w;
  w.floor();
  eng::Object& a = make_enemy(w.world(), {.position = {-2, 0, 0}});
  eng::Object& b = make_enemy(w.world(), {.position = {2, 0, 0}});
  // A separate set, apart from the world's, lets the test pass its own times. The last two
  // arguments of take are the present time and the time the token runs out, and no frame needs to
  // run.
  FireTokens tokens;
  EXPECT_TRUE(tokens.take(a, 1, 0.0, 1.0));
  EXPECT_TRUE(tokens.take(a, 1, 0.5, 1.5)) << "a holder keeps its own";
  EXPECT_FALSE(tokens.take(b, 1, 0.5, 1.5));
  EXPECT_TRUE(tokens.take(b, 1, 1.6, 2.0)) << "a's time ran out";
  tokens.give_back(b);
  // b's token would have lasted until 2.0, so at 1.7 only give_back can have freed it.
  EXPECT_EQ(tokens.held(1.7), 0);
  // Held until 5.0, this token cannot have expired at 2.1, which leaves a's death as the reason b
  // gets it.
  EXPECT_TRUE(tokens.take(a, 1, 2.0, 5.0));
  a.get_component<NpcDamage>()->apply_damage(1000.0f);
  EXPECT_TRUE(tokens.take(b, 1, 2.1, 5.0)) << "a died holding it";
}

// The average angle off the player's chest of an enemy's shots, by shot number from spotting.
std::vector<float> shot_errors(bool hurried, int seeds, int shots) {
  std::vector<float> sum(static_cast<std::size_t>(shots), 0.0f);
  for (int seed = 1; seed <= seeds; ++seed) {
    KitWorld w(static_cast<std::uint32_t>(seed));
    w.floor();
    PlayerRig rig = make_player_rig(w.world(), {.position = {0, 0, 0}, .guns = test::test_guns()});
    rig.status->god_mode = true;
    EnemyTuning tuning;
    tuning.spread_degrees = 2.0f;
    if (hurried) {
      tuning.first_shot_spread_factor = 4.0f;
      tuning.first_wide_shots = 3;
    }
    make_enemy(w.world(), {.position = {0, 0, -15}, .rotation_degrees = {0, 180, 0}, .tuning = tuning});
    std::vector<float> errors;
    // Nothing moves the player here, so the chest point is worked out once and serves for every
    // shot.
    const glm::vec3 chest = rig.player->world_position() + glm::vec3(0, 1.2f, 0);
    CombatEvents::Listener watch;
    watch.shot = [&](const ShotEvent& e) {
      const glm::vec3 want = glm::normalize(chest - e.from);
      const glm::vec3 got = glm::normalize(e.to - e.from);
      // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN
      // and would spoil the average; the clamp prevents that.
      errors.push_back(glm::degrees(std::acos(std::clamp(glm::dot(want, got), -1.0f, 1.0f))));
    };
    CombatEvents::of(w.world()).listen(std::move(watch));
    for (int f = 0; f < 60 * 20 && static_cast<int>(errors.size()) < shots; ++f) w.frames(1);
    // EXPECT is used because googletest's ASSERT macros return without a value and do not compile
    // in a function that returns a vector.
    EXPECT_GE(static_cast<int>(errors.size()), shots);
    // Dividing each error by the number of seeds makes the sum a mean: with 12 seeds, a 3 degree
    // error adds 0.25. The second bound covers a run that ended at 20 s with too few shots.
    for (std::size_t i = 0; i < sum.size() && i < errors.size(); ++i) sum[i] += errors[i] / static_cast<float>(seeds);
  }
  return sum;
}

TEST(EnemyAimTest, TheFirstShotsAfterSpottingThePlayerGoWiderThanTheRest) {
  const std::vector<float> hurried = shot_errors(true, 12, 6);
  const std::vector<float> steady = shot_errors(false, 12, 6);
  // Index 0 is the first shot, and indices 4 and 5 come after the three wide ones. The tuning asks
  // for a factor of 4, so requiring only double leaves room for scatter in a mean of 12 runs.
  EXPECT_GT(hurried[0], steady[0] * 2.0f);
  EXPECT_GT(hurried[0], hurried[5] * 2.0f);
  // From the settled shots on, both aim alike.
  EXPECT_NEAR(hurried[4] + hurried[5], steady[4] + steady[5], (steady[4] + steady[5]) * 0.6f);
}

}  // namespace
}  // namespace kit

namespace kit {
namespace {

TEST(EnemyCoverTest, AFightingEnemyMovesFromCoverPointToCoverPoint) {
  KitWorld w;
  w.floor();
  PlayerRig rig = make_player_rig(w.world(), {.position = {0, 0, 0}, .guns = test::test_guns()});
  rig.status->god_mode = true;
  // Crates with a point behind each, all about the fighting range from the player.
  const std::vector<glm::vec3> points = {{-6, 0, -11}, {0, 0, -13}, {6, 0, -11}};
  for (const glm::vec3& p : points) {
    // The crate is set 1.2 m towards the player and is 1 m deep, so its nearer face is 0.7 m from
    // the point and the enemy has room to stand behind it.
    make_box(w.world(), {.position = p + glm::vec3(0, 0.6f, 1.2f), .size = {1.4f, 1.2f, 1.0f}, .name = "Crate"});
    make_cover_point(w.world(), {.position = p});
  }
  EnemyTuning tuning;
  tuning.cover_hold_seconds = 3.0f;
  eng::Object& enemy =
      make_enemy(w.world(), {.position = {2, 0, -9}, .rotation_degrees = {0, 180, 0}, .tuning = tuning});
  auto* ai = enemy.get_component<EnemyAi>();
  std::vector<int> held;  // the points it stood at, in order
  for (int f = 0; f < 60 * 30; ++f) {
    w.frames(1);
    // Merely passing a point while in another state does not count as standing at it.
    if (ai->state() != EnemyState::take_cover) continue;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const glm::vec3 at = enemy.world_position();
      // The points are more than 6 m apart, so at most one can match. Only a change of point is
      // recorded: staying adds nothing, while going from 0 to 1 and back to 0 counts as three.
      if (glm::distance(glm::vec2(at.x, at.z), glm::vec2(points[i].x, points[i].z)) < 0.7f &&
          (held.empty() || held.back() != static_cast<int>(i))) {
        held.push_back(static_cast<int>(i));
      }
    }
  }
  EXPECT_GE(held.size(), 3u) << "it stood at " << held.size() << " points one after another";
  EXPECT_GT(ai->shots_fired(), 0) << "and fought from them";
}

}  // namespace
}  // namespace kit
