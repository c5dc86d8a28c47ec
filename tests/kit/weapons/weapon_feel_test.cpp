// How the guns handle: the spread opens with each shot and settles once the trigger rests, the
// stance widens or steadies it, the view climbs and comes back, a round in the head deals the
// gun's multiple, the number keys and the wheel switch weapons, a scoped gun narrows the view
// most, and the player's hits, kills, draws and reloads are told to listeners.

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/camera_description.h"
#include "kit/effects/combat_events.h"
#include "kit/weapons/recoil.h"
#include "support/kit_world.h"

namespace kit {
namespace {

using test::KitWorld;

// Steps a small world frame by frame with one known gun in the player's hands, then checks the
// spread, view, switching and events that result. A fixture builds the world and player rig, and
// its listener copies the hits and weapon events into vectors the tests read back. Tests either
// press keys on the world's input or call the weapon list directly, and let time pass between
// calls. A frame has to run before the first shot, since that is when the first weapon is drawn.
// The stance test needs no world and asks the recoil code alone.
GunStats rifle() {
  return GunStats{.name = "Rifle",
                  .damage = 10.0f,
                  .range = 100.0f,
                  .spread_degrees = 1.0f,
                  .fire_rate = 10.0f,
                  .magazine = 30,
                  .reserve = 90,
                  .reload_seconds = 1.0f,
                  .pellets = 1,
                  .automatic = true,
                  .spread_per_shot_degrees = 0.5f,
                  .max_extra_spread_degrees = 2.0f,
                  .recoil_degrees = 1.0f,
                  .aim_zoom = 0.3f,
                  .headshot_multiplier = 2.5f};
}

class WeaponFeelTest : public ::testing::Test {
 protected:
  WeaponFeelTest() {
    w.floor();
    std::vector<GunStats> guns = test::test_guns();
    // The first gun in the list becomes weapon 1, so the numbers of rifle() are the ones these
    // tests fire with.
    guns[0] = rifle();
    rig = make_player_rig(w.world(), {.guns = guns, .grenades = 2});
    rig.weapons->weapon(1)->owned = true;
    rig.weapons->first_weapon = 1;
    CombatEvents::Listener l;
    // Events are copied as they arrive, so a test can check them after the frames that raised
    // them.
    l.character_hit = [this](const CharacterHitEvent& e) { hits.push_back(e); };
    l.weapon = [this](const WeaponEvent& e) { draws.push_back(e); };
    CombatEvents::of(w.world()).listen(std::move(l));
  }
  float spread() const { return rig.weapons->current_spread_degrees(); }
  // Read from the camera rig's own rotation, where the recoil shows; glm::pitch gives radians.
  float camera_pitch() const { return glm::degrees(glm::pitch(rig.camera_rig->transform().rotation)); }

  // Declared first, so the world exists before the rig is made in it and is destroyed after the
  // rig.
  KitWorld w;
  PlayerRig rig;
  std::vector<CharacterHitEvent> hits;
  std::vector<WeaponEvent> draws;
};

TEST_F(WeaponFeelTest, SpreadOpensWhileFiringUpToItsLimitAndSettlesAfter) {
  w.frames(1);
  ASSERT_FLOAT_EQ(spread(), 1.0f) << "at rest: the gun's own spread";
  w.world().input().press_key(eng::Key::fire);
  std::vector<float> seen;
  for (int shot = 0; shot < 3; ++shot) {
    // One firing interval at 10 rounds a second, so each reading comes about one shot after the
    // last.
    w.seconds(0.1);
    seen.push_back(spread());
  }
  EXPECT_GT(seen[0], 1.0f);
  EXPECT_GT(seen[1], seen[0]);
  EXPECT_GT(seen[2], seen[1]);
  // With the readings above this is 2.3 s of fire, about 23 of the 30 rounds, so no reload
  // interrupts it. At 0.5 degrees a shot the extra would pass 10 degrees without the limit of 2,
  // which caps the total at 1 + 2 = 3.
  w.seconds(2.0);
  EXPECT_LE(spread(), 3.0f + 1e-4f) << "never past the gun's spread and its extra";
  EXPECT_GT(spread(), 2.0f) << "held long enough, it runs near the limit";
  w.world().input().release_key(eng::Key::fire);
  // Read before another frame runs, so it is the spread just as the firing left it.
  const float hot = spread();
  w.seconds(0.25);
  EXPECT_LT(spread(), hot - 0.5f) << "eases off as soon as the trigger rests";
  w.seconds(1.0);
  EXPECT_NEAR(spread(), 1.0f, 0.05f) << "a second later it is back to rest";
}

TEST_F(WeaponFeelTest, TheViewClimbsWithEachShotAndComesBack) {
  w.frames(1);
  const float rest = camera_pitch();
  w.world().input().press_key(eng::Key::fire);
  // Time for about four rounds with a recoil of 1 degree; the check asks for more than 1 degree in
  // all.
  w.seconds(0.35);
  const float climbed = camera_pitch();
  EXPECT_GT(climbed, rest + 1.0f);
  EXPECT_GT(rig.weapons->recoil().heat(rifle()), 0.0f);
  w.world().input().release_key(eng::Key::fire);
  w.seconds(1.5);
  // Nothing else turns the view in this test, so the pitch must return to where it started.
  EXPECT_NEAR(camera_pitch(), rest, 0.05f);
  EXPECT_LT(rig.weapons->recoil().heat(rifle()), 0.01f);
}

TEST(RecoilTest, TheStanceScalesTheSpread) {
  const GunStats gun = rifle();
  struct Case {
    AimStance stance;
    bool wider;  // than standing still
  };
  const Case cases[] = {
      {{.aiming = true}, false}, {{.crouching = true}, false}, {{.moving = true}, true}, {{.airborne = true}, true}};
  const Recoil recoil;
  // A Recoil that has seen no shots and an empty stance give the baseline, so differences below
  // come from the stance alone.
  const float still = recoil.spread_degrees(gun, {});
  for (const Case& c : cases) {
    const float s = recoil.spread_degrees(gun, c.stance);
    EXPECT_EQ(s > still, c.wider) << s << " vs " << still;
    // The check above also passes a narrower case that merely equals the baseline; this one rules
    // equality out.
    EXPECT_NE(s, still);
  }
  // Stances combine: crouching tightens the spread further even when already aiming.
  EXPECT_LT(recoil.spread_degrees(gun, {.aiming = true, .crouching = true}),
            recoil.spread_degrees(gun, {.aiming = true}));
}

TEST_F(WeaponFeelTest, DrawingAnotherWeaponLeavesTheSpreadAtRest) {
  w.frames(1);
  w.world().input().press_key(eng::Key::fire);
  w.seconds(0.5);
  w.world().input().release_key(eng::Key::fire);
  // Makes sure there is extra spread to clear, or the checks after the switch would prove nothing.
  ASSERT_GT(rig.weapons->recoil().extra_spread_degrees(), 0.0f);
  rig.weapons->switch_to(WeaponList::kMelee);
  // No frame runs after the switch, so the extra must be dropped by the switch itself and not by
  // settling over time.
  EXPECT_FLOAT_EQ(rig.weapons->recoil().extra_spread_degrees(), 0.0f);
  EXPECT_FLOAT_EQ(spread(), 0.0f) << "the knife has no spread";
}

// The cases fire the same level shot and differ in eye height, which decides where on the body the
// round lands.
struct HeadshotCase {
  // Becomes the end of the test's name, so it must be unique and hold just letters, digits or
  // underscores.
  const char* name;
  float aim_height;  // of the eye above the floor, aiming level at an enemy 8 m ahead
  bool headshot;
};

class HeadshotTest : public WeaponFeelTest, public ::testing::WithParamInterface<HeadshotCase> {};

TEST_P(HeadshotTest, ARoundInTheHeadDealsTheGunsMultiple) {
  eng::Object& enemy = make_enemy(w.world(), {.position = {0, 0, -8}, .hit_points = 100.0f});
  enemy.transform().set_euler_degrees({0, 180, 0});  // facing away: it does not shoot back
  rig.camera_rig->transform().position.y = GetParam().aim_height;
  // Without spread the round goes exactly where the view points, so the height alone decides the
  // part hit.
  rig.weapons->weapon(1)->stats.spread_degrees = 0.0f;
  w.frames(1);
  ASSERT_TRUE(rig.weapons->fire());
  // 10 damage times the multiple of 2.5 is 25 in the head; elsewhere it stays 10. The enemy is
  // left with 75 or 90 of its 100 points, so killed must be false.
  const float expected = GetParam().headshot ? 25.0f : 10.0f;
  EXPECT_FLOAT_EQ(enemy.get_component<NpcDamage>()->hit_points, 100.0f - expected);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].headshot, GetParam().headshot);
  EXPECT_FLOAT_EQ(hits[0].damage, expected);
  EXPECT_EQ(hits[0].character, &enemy);
  EXPECT_TRUE(hits[0].enemy);
  EXPECT_FALSE(hits[0].killed);
}

// The heights 1.4 and 1.65 bracket the lower edge of the head: the first must still count as body,
// the second as head.
INSTANTIATE_TEST_SUITE_P(Cases, HeadshotTest,
                         ::testing::Values(HeadshotCase{"Head", 1.65f, true}, HeadshotCase{"Chest", 1.2f, false},
                                           HeadshotCase{"Legs", 0.5f, false},
                                           HeadshotCase{"JustBelowNeck", 1.4f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponFeelTest, AKillIsToldOnceAndAHostageHitIsNotAnEnemys) {
  // 15 points take two body rounds of 10: the first leaves 5, the second kills.
  eng::Object& enemy = make_enemy(w.world(), {.position = {0, 0, -8}, .hit_points = 15.0f});
  enemy.transform().set_euler_degrees({0, 180, 0});
  // Stands between the player and the enemy, so the first round meets her.
  eng::Object& girl = make_hostage(w.world(), {.position = {0, 0, -4}, .hit_points = 50.0f});
  rig.camera_rig->transform().position.y = 1.2f;
  rig.weapons->weapon(1)->stats.spread_degrees = 0.0f;
  // Without recoil the later rounds follow the same line as the first.
  rig.weapons->weapon(1)->stats.recoil_degrees = 0.0f;
  w.frames(1);
  ASSERT_TRUE(rig.weapons->fire());
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].character, &girl);
  EXPECT_FALSE(hits[0].enemy);
  // Takes the hostage out of the line of fire, so the next round reaches the enemy behind.
  girl.set_active(false);
  // One firing interval; fire() would be refused if called again at once.
  w.seconds(0.1);
  ASSERT_TRUE(rig.weapons->fire());
  w.seconds(0.1);
  ASSERT_TRUE(rig.weapons->fire());
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_FALSE(hits[1].killed);
  EXPECT_TRUE(hits[2].killed);
  EXPECT_TRUE(enemy.get_component<NpcDamage>()->dead());
}

TEST_F(WeaponFeelTest, NumberKeysAndTheWheelSwitchAndEachDrawIsTold) {
  // Gives the wheel a second gun to reach: from 1 it must pass over 2 and 3, which are not owned,
  // and land on 4.
  rig.weapons->weapon(4)->owned = true;
  w.frames(1);
  ASSERT_EQ(rig.weapons->current_index(), 1);
  struct Step {
    eng::Key key;
    int in_hand;
  };
  // Each step starts from the weapon the step before left in hand, so the order matters.
  const Step steps[] = {{eng::Key::weapon_2, WeaponList::kMelee},
                        {eng::Key::weapon_3, WeaponList::kGrenade},
                        {eng::Key::weapon_1, 1},
                        {eng::Key::next_weapon, 4},
                        {eng::Key::previous_weapon, 1}};
  // Forgets draws made during set-up, so the count below covers the five steps alone.
  draws.clear();
  for (const Step& s : steps) {
    // Down for one frame and up for one makes a single press, which must give exactly one draw.
    w.world().input().press_key(s.key);
    w.frames(1);
    w.world().input().release_key(s.key);
    w.frames(1);
    EXPECT_EQ(rig.weapons->current_index(), s.in_hand);
  }
  ASSERT_EQ(draws.size(), 5u);
  for (std::size_t i = 0; i < draws.size(); ++i) {
    EXPECT_EQ(draws[i].index, steps[i].in_hand);
    // Draws and reloads reach the same callback; this flag tells them apart.
    EXPECT_FALSE(draws[i].reload);
  }
  // A drawn gun needs a moment before it fires.
  EXPECT_FALSE(rig.weapons->fire());
  w.seconds(0.35);
  EXPECT_TRUE(rig.weapons->fire());
  rig.weapons->weapon(1)->ammo = 0;
  draws.clear();
  ASSERT_TRUE(rig.weapons->reload());
  // No time has passed since reload() was called, so listeners are told when it starts, not when
  // the rounds are in.
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_TRUE(draws[0].reload);
}

TEST_F(WeaponFeelTest, AimingNarrowsTheViewByTheGunsOwnZoom) {
  w.frames(1);
  const float normal = rig.camera_component->field_of_view;
  w.world().input().press_key(eng::Key::aim);
  // A single frame is enough for the full zoom, as the next check expects. A normal view of 60
  // degrees, say, would become 18.
  w.frames(1);
  EXPECT_NEAR(rig.camera_component->field_of_view, normal * 0.3f, 1e-3f) << "the scoped rifle";
  EXPECT_NEAR(rig.camera->get_component<eng::CameraDescription>()->field_of_view, normal * 0.3f, 1e-3f)
      << "and the renderer's lens, so the zoom shows";
  // The aim key is still down, so the zoom has to follow the weapon now in hand, from 0.3 to 0.6.
  rig.weapons->switch_to(WeaponList::kMelee);
  w.frames(1);
  EXPECT_NEAR(rig.camera_component->field_of_view, normal * 0.6f, 1e-3f) << "no gun: the controller's own zoom";
  w.world().input().release_key(eng::Key::aim);
  w.frames(1);
  EXPECT_FLOAT_EQ(rig.camera_component->field_of_view, normal);
  EXPECT_FLOAT_EQ(rig.camera->get_component<eng::CameraDescription>()->field_of_view, normal);
}

TEST_F(WeaponFeelTest, ThePlayersGrenadeTellsTheKillsItMakes) {
  eng::Object& enemy = make_enemy(w.world(), {.position = {0, 0, -10}, .hit_points = 30.0f, .single_body = true});
  // About 28 m from the first enemy, far outside the 6 m radius, so each blast reaches its own
  // target. 300 points outlast the 120 a grenade can deal.
  eng::Object& other = make_enemy(w.world(), {.position = {20, 0, -30}, .hit_points = 300.0f, .single_body = true});
  w.frames(1);
  GrenadeStats stats{.fuse_seconds = 0.2f, .radius = 6.0f, .damage = 120.0f};
  // The last argument is the thrower. About 0.8 m from the enemy's middle the blast deals roughly
  // 120 * (1 - 0.8 / 6) = 104, well over its 30 points.
  spawn_grenade(w.world(), {0, 0.2f, -10}, {0, 0, 0}, stats, rig.player);
  spawn_grenade(w.world(), {20, 0.2f, -30}, {0, 0, 0}, stats, nullptr);
  w.seconds(0.5);
  EXPECT_LT(other.get_component<NpcDamage>()->hit_points, 300.0f) << "hurt by a grenade nobody threw";
  ASSERT_EQ(hits.size(), 1u) << "only the player's grenade is told";
  EXPECT_EQ(hits[0].character, &enemy);
  EXPECT_TRUE(hits[0].killed);
}

}  // namespace
}  // namespace kit
