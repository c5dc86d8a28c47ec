// The fight's sound cues as the kit asks for them: each gun's shot once per pull, the handling
// noises, impacts and footsteps in the voice of the surface, the characters' cries and falls, the
// grenade's knocks and blast, and the heartbeat at low health. A recorder stands in for the game.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "kit/effects/combat_sounds.h"
#include "kit/effects/footsteps.h"
#include "kit/effects/sound_cues.h"
#include "support/kit_world.h"

namespace kit {
namespace {

using test::KitWorld;

struct Heard {
  std::string cue;
  // Empty when the cue came with no position, which is how a sound played at the player's ears
  // arrives.
  std::optional<glm::vec3> at;
};

class SoundCuesTest : public ::testing::Test {
 protected:
  SoundCuesTest() {
    // The recorder goes in before any player or enemy is made, so cues from their first frame are
    // counted too. The name and position are copied into the record, which therefore outlives the
    // call.
    SoundCues::of(w.world()).set_sink([this](std::string_view cue, const glm::vec3* at) {
      heard.push_back({std::string(cue), at ? std::optional<glm::vec3>(*at) : std::nullopt});
    });
  }

  // Gun slots here count from one: guns[0] becomes weapon 1 and guns[1], the shotgun, weapon 2.
  // Both are marked as owned, and first_weapon is set before the caller runs a frame, so weapon 1
  // is the one in hand when a test begins.
  PlayerRig& player(glm::vec3 at = {0, 0, 0}) {
    std::vector<GunStats> guns = test::test_guns();
    guns[0].sound = "shot_test";
    guns[1].pellets = 8;  // a shotgun's spread of pellets
    guns[1].sound = "shot_shotgun";
    rig = make_player_rig(w.world(), {.position = at, .guns = guns, .grenades = 2});
    rig.weapons->weapon(1)->owned = true;
    rig.weapons->weapon(2)->owned = true;
    rig.weapons->first_weapon = 1;
    return rig;
  }
  // An enemy that faces away, so it neither sees nor shoots the player.
  eng::Object& quiet_enemy(glm::vec3 at) {
    // Yaw 0 looks along -z, so an enemy placed at negative z has its back to a player at the
    // origin; turning it by 180 makes it face the player.
    return make_enemy(w.world(), {.position = at, .rotation_degrees = {0, 0, 0}});
  }
  int count(const std::string& cue) const {
    return static_cast<int>(std::count_if(heard.begin(), heard.end(), [&](const Heard& h) { return h.cue == cue; }));
  }
  // Searches from the newest record back and gives null if the cue was never heard. The pointer
  // goes into the vector, so read it before the next cue arrives or the list is cleared.
  const Heard* last(const std::string& cue) const {
    for (auto it = heard.rbegin(); it != heard.rend(); ++it) {
      if (it->cue == cue) return &*it;
    }
    return nullptr;
  }

  KitWorld w;
  PlayerRig rig;
  std::vector<Heard> heard;
};

TEST_F(SoundCuesTest, TheWeaponsHandlingIsHeardAsItHappens) {
  w.floor();
  player();
  w.frames(1);
  EXPECT_EQ(count("weapon_switch"), 0) << "the first draw is silent";

  ASSERT_TRUE(rig.weapons->fire());
  ASSERT_NE(last("shot_test"), nullptr);
  EXPECT_LT(glm::length(*last("shot_test")->at - rig.camera->world_position()), 1e-4f) << "at the muzzle";

  // A partly used magazine gives the reload something to fill.
  rig.weapons->weapon(1)->ammo = 3;
  ASSERT_TRUE(rig.weapons->reload());
  EXPECT_EQ(count("reload"), 1);
  EXPECT_FALSE(last("reload")->at.has_value()) << "the player's own hands are at the ears";
  w.seconds(1.1);

  ASSERT_TRUE(rig.weapons->switch_to(WeaponList::kMelee));
  EXPECT_EQ(count("weapon_switch"), 1);
  // Time for the knife to come up before it is used; fire() must succeed on the next line.
  w.seconds(0.4);
  ASSERT_TRUE(rig.weapons->fire());
  EXPECT_EQ(count("knife"), 1);

  ASSERT_TRUE(rig.weapons->throw_grenade());
  EXPECT_EQ(count("grenade_pin"), 1);
}

TEST_F(SoundCuesTest, AnEmptyGunClicksAtMostThriceASecondWhileTheTriggerIsHeld) {
  w.floor();
  player();
  w.frames(1);
  // The reserve must be empty as well, or the held trigger could lead to a reload and real shots
  // instead of clicks.
  rig.weapons->weapon(1)->ammo = 0;
  rig.weapons->weapon(1)->reserve = 0;
  w.world().input().press_key(eng::Key::fire);  // held down, through the player's controls
  w.seconds(1.0);
  // Clicks a third of a second apart fall at about 0, 0.33 and 0.67 s, with a fourth at 1.0 s
  // depending on how the frames land, hence three or four.
  EXPECT_GE(count("dry_fire"), 3);
  EXPECT_LE(count("dry_fire"), 4);
  EXPECT_EQ(count("shot_test"), 0);
  EXPECT_EQ(count("reload"), 0) << "nothing left to reload";
}

TEST_F(SoundCuesTest, AShotgunBlastIsOneShotOneTickAndAFewImpactsWhateverItsPellets) {
  w.floor();
  player();
  rig.camera_rig->transform().position.y = 1.2f;
  eng::Object& enemy = quiet_enemy({0, 0, -3});
  w.frames(1);
  ASSERT_TRUE(rig.weapons->switch_to(2));
  w.seconds(0.4);
  ASSERT_TRUE(rig.weapons->fire());
  EXPECT_EQ(count("shot_shotgun"), 1);
  EXPECT_EQ(count("hit_tick"), 1);
  EXPECT_GE(count("impact_flesh"), 1);
  // Eight pellets may strike at once, but no more than three of them are heard.
  EXPECT_LE(count("impact_flesh"), 3);
  // Its corpse takes rounds without a tick.
  enemy.get_component<NpcDamage>()->apply_damage(1000.0f);
  // Without this the tick of the first blast would still be counted below.
  heard.clear();
  w.seconds(1.0);
  ASSERT_TRUE(rig.weapons->fire());
  EXPECT_EQ(count("hit_tick"), 0);
}

TEST_F(SoundCuesTest, ABulletsImpactIsHeardInTheVoiceOfWhatItHit) {
  struct Case {
    const char* material;
    const char* cue;
  };
  // Brick shares concrete's voice, and a box with no material falls back to it. Each case gets its
  // own world and sink, so no cue carries over from the one before.
  for (const Case& c : {Case{"concrete", "impact_concrete"}, Case{"brick", "impact_concrete"},
                        Case{"metal", "impact_metal"}, Case{"crate", "impact_wood"}, Case{"sand", "impact_dirt"},
                        Case{"", "impact_concrete"}}) {
    SCOPED_TRACE(c.material);
    KitWorld world;
    std::vector<std::string> cues;
    SoundCues::of(world.world()).set_sink([&](std::string_view cue, const glm::vec3*) { cues.emplace_back(cue); });
    world.floor();
    // The near face is at z = -4.5 and reaches from the ground to 3 m, across the line of a level
    // shot from the origin.
    make_box(world.world(), {.position = {0, 1.5f, -5}, .size = {4, 3, 1}, .material = c.material});
    PlayerRig r = make_player_rig(world.world(), {.guns = test::test_guns()});
    r.weapons->weapon(1)->owned = true;
    r.weapons->first_weapon = 1;
    world.frames(1);
    ASSERT_TRUE(r.weapons->fire());
    EXPECT_NE(std::find(cues.begin(), cues.end(), c.cue), cues.end());
  }
}

TEST_F(SoundCuesTest, WalkingIsHeardStepByStepOnTheSurfaceUnderfootAndStandingIsSilent) {
  // The top of the deck is at y = 0 and it runs 30 m each way, so the 8 m walk stays on metal.
  make_box(w.world(), {.position = {0, -0.5f, 0}, .size = {60, 1, 60}, .name = "Deck", .material = "metal"});
  player();
  w.seconds(0.5);  // settle on the deck
  w.seconds(1.0);
  EXPECT_EQ(count("step_metal"), 0) << "standing still";
  auto* motor = rig.player->get_component<CharacterMotor>();
  for (int frame = 0; frame < 120; ++frame) {  // two seconds at 4 m/s: 8 m
    // Set again before every frame, so the speed holds even if the player's own controls change it
    // in between.
    motor->velocity = glm::vec3(0, 0, -4.0f);
    w.frames(1);
  }
  const float stride = rig.player->get_component<Footsteps>()->stride;
  // The division is cut to whole steps, and one either way is allowed because the walk need not
  // begin at the start of a stride.
  EXPECT_NEAR(count("step_metal"), static_cast<int>(8.0f / stride), 1);
  // At the feet, where the player is.
  EXPECT_LT(glm::length(*last("step_metal")->at - rig.player->world_position()), 0.5f);
}

TEST_F(SoundCuesTest, AWoundedEnemyCriesOutNowAndThenAndFallsWhenKilled) {
  w.floor();
  eng::Object& enemy = quiet_enemy({0, 0, -5});
  w.frames(1);
  auto* npc = enemy.get_component<NpcDamage>();
  npc->apply_damage(10.0f);
  npc->apply_damage(10.0f);
  EXPECT_EQ(count("bark_hit"), 1) << "not at every round of a burst";
  // Long enough for the pause between cries to run out, so the next hit is heard.
  w.seconds(3.0);
  npc->apply_damage(10.0f);
  EXPECT_EQ(count("bark_hit"), 2);
  // The killing hit adds a fall but no cry: the count of two below covers it as well as the hit on
  // the corpse.
  npc->apply_damage(1000.0f);
  EXPECT_EQ(count("body_fall"), 1);
  npc->apply_damage(10.0f);  // a corpse neither cries nor falls again
  EXPECT_EQ(count("bark_hit"), 2);
  EXPECT_EQ(count("body_fall"), 1);
}

TEST_F(SoundCuesTest, TheHostageCriesWhenHurtAndWhenKilled) {
  w.floor();
  eng::Object& girl = make_hostage(w.world(), {.position = {0, 0, -4}});
  w.frames(1);
  girl.get_component<NpcDamage>()->apply_damage(5.0f);
  EXPECT_EQ(count("hostage_cry"), 1);
  EXPECT_EQ(count("bark_hit"), 0);
  w.seconds(3.0);
  girl.get_component<NpcDamage>()->apply_damage(1000.0f);
  // Unlike the enemy, the hostage cries at the killing hit too.
  EXPECT_EQ(count("hostage_cry"), 2);
}

TEST_F(SoundCuesTest, AnEnemyCallsOutOnceWhenItFirstSpotsThePlayer) {
  w.floor();
  player();
  eng::Object& enemy = make_enemy(w.world(), {.position = {0, 0, -10}, .rotation_degrees = {0, 180, 0}});
  w.seconds(0.5);
  // An assertion that ends the test, because the next line reads through last(), which is null if
  // nothing was heard.
  ASSERT_EQ(count("bark_spotted"), 1);
  EXPECT_LT(glm::length(*last("bark_spotted")->at - enemy.get_component<EnemyAi>()->eye()), 0.5f);
  w.seconds(1.0);
  EXPECT_EQ(count("bark_spotted"), 1);
}

TEST_F(SoundCuesTest, AGrenadeKnocksWhenItLandsAWarningIsShoutedAndTheBlastIsHeardWhereItWent) {
  w.floor();
  player();
  rig.camera_rig->transform().set_euler_degrees({-30, 0, 0});  // a short throw, down at the floor
  eng::Object& enemy = quiet_enemy({0, 0, -6});
  enemy.get_component<NpcDamage>()->hit_points = 1000.0f;  // outlives the blast, to be heard
  w.frames(1);
  ASSERT_TRUE(rig.weapons->throw_grenade());
  w.seconds(1.0);
  EXPECT_GE(count("grenade_bounce"), 1);
  EXPECT_EQ(count("bark_grenade"), 1);
  w.seconds(2.0);
  ASSERT_EQ(count("explosion"), 1);
  EXPECT_LT(last("explosion")->at->y, 0.5f) << "on the floor, not in the hand";
}

TEST_F(SoundCuesTest, TheHeartIsHeardWhileHealthIsLowAndStopsAtDeath) {
  w.floor();
  player();
  w.seconds(2.0);
  EXPECT_EQ(count("heartbeat"), 0);
  rig.status->damage(75.0f);
  w.seconds(2.0);
  const float beat = rig.player->get_component<CombatSounds>()->heartbeat_seconds;
  // The extra one is the beat at the very start. Were the interval 0.9 s, beats would fall at 0,
  // 0.9 and 1.8 s: 2 / 0.9 cut to 2, plus 1, makes 3.
  EXPECT_NEAR(count("heartbeat"), static_cast<int>(2.0f / beat) + 1, 1);
  EXPECT_FALSE(last("heartbeat")->at.has_value());
  rig.status->heal(60.0f, false);
  heard.clear();
  w.seconds(2.0);
  EXPECT_EQ(count("heartbeat"), 0);
  // Damage less healing now comes to 75 - 60 + 95 = 110 points.
  rig.status->damage(95.0f);
  // Cleared after the damage, so only what sounds once the player is dead counts.
  heard.clear();
  w.seconds(2.0);
  EXPECT_EQ(count("heartbeat"), 0) << "dead";
}

TEST(SoundCues, OnlyTheLatestSinkHearsAndClearingAnOldOneLeavesIt) {
  SoundCues cues;
  int first = 0, second = 0;
  // Each set_sink replaces the sink before it and returns a number, and clear_sink acts only if
  // that number belongs to the current sink.
  const int a = cues.set_sink([&](std::string_view, const glm::vec3*) { ++first; });
  const int b = cues.set_sink([&](std::string_view, const glm::vec3*) { ++second; });
  cues.play("shot_test", glm::vec3(0));
  cues.clear_sink(a);  // stale: the second stays
  cues.play_at_ears("hit_tick");
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 2);
  cues.clear_sink(b);
  cues.play("shot_test", glm::vec3(0));
  EXPECT_EQ(second, 2);
  // Every cue asked for is counted, with or without a sink: three were played and two were heard.
  EXPECT_EQ(cues.count(), 3u);
}

}  // namespace
}  // namespace kit
