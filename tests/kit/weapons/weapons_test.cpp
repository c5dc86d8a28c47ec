// The weapon list: hitscan shots hit the first collider in line, the fire rate limits shots,
// reload moves rounds from the reserve, switching skips unowned weapons, the weapon drawn first
// is the one set-up asks for, and grenades explode after their fuse with damage falling off.

#include <gtest/gtest.h>

#include "support/kit_world.h"

namespace kit {
namespace {

using test::KitWorld;

// Runs the weapon list in a small world and checks ammunition, hit points and the weapon in hand
// after calls, key presses and elapsed time. The fixture gives the player weapon 1, and tests edit
// the weapon records directly to set ammunition, ownership or firing mode. Calls that are refused
// return false, so a test can tell a shot, throw, reload or switch that happened from one that did
// not. Which weapon comes first is settled in the first frame, so ownership and first_weapon must
// be set before it. The auto-fire cases build on the same fixture, with the player's controller
// pulling the trigger.
class WeaponsTest : public ::testing::Test {
 protected:
  WeaponsTest() {
    w.floor();
    rig = make_player_rig(w.world(), {.guns = test::test_guns(), .grenades = 2});
    rig.weapons->weapon(1)->owned = true;
    rig.weapons->first_weapon = 1;
  }
  KitWorld w;
  PlayerRig rig;
};

TEST_F(WeaponsTest, AShotHitsOnlyTheFirstCharacterInLine) {
  eng::Object& front = make_enemy(w.world(), {.position = {0, 0, -6}});
  eng::Object& back = make_enemy(w.world(), {.position = {0, 0, -12}});
  // Facing away from the player, so neither shoots back.
  front.transform().set_euler_degrees({0, 180, 0});
  back.transform().set_euler_degrees({0, 180, 0});
  // Chest height, so the level shot deals plain body damage.
  rig.camera_rig->transform().position.y = 1.2f;
  w.frames(1);
  ASSERT_EQ(rig.weapons->current_index(), 1);
  ASSERT_TRUE(rig.weapons->fire());
  // There must be a hit before the next line looks inside it.
  ASSERT_TRUE(rig.weapons->last_hit());
  EXPECT_EQ(rig.weapons->last_hit()->object, &front);
  // One round of 25 leaves the front enemy 75 of 100; the one 6 m behind keeps all its points, as
  // the round stops at the first.
  EXPECT_FLOAT_EQ(front.get_component<NpcDamage>()->hit_points, 75.0f);
  EXPECT_FLOAT_EQ(back.get_component<NpcDamage>()->hit_points, 100.0f);
}

TEST_F(WeaponsTest, HoldingTheTriggerFiresAtTheGunsRate) {
  w.frames(1);
  // The fire key held down, through the player's controls.
  w.world().input().press_key(eng::Key::fire);
  // Shots at 0, 0.1, 0.2, 0.3 and 0.4 s make five; the sixth would only fall due as the wait ends.
  w.seconds(0.5);
  // 10 shots a second: one at once, then one every 0.1 s.
  EXPECT_EQ(rig.weapons->shots_fired(), 5);
  // One round a shot from a magazine of ten: 10 - 5 = 5.
  EXPECT_EQ(rig.weapons->weapon(1)->ammo, 5);
}

TEST_F(WeaponsTest, ReloadTakesItsTimeAndMovesRoundsFromTheReserve) {
  w.frames(1);
  // Points at the live record, so the changes made here reach the gun and the reload shows up
  // through it.
  Weapon* gun = rig.weapons->weapon(1);
  EXPECT_FALSE(rig.weapons->reload()) << "a full magazine needs no reload";
  gun->ammo = 2;
  ASSERT_TRUE(rig.weapons->reload());
  EXPECT_FALSE(rig.weapons->fire()) << "no shots while reloading";
  w.seconds(0.9);
  // The rounds arrive together when the reload ends, after 1 s; at 0.9 s the magazine still holds
  // its 2.
  EXPECT_EQ(gun->ammo, 2);
  w.seconds(0.2);
  EXPECT_EQ(gun->ammo, 10);
  // Only the 8 missing rounds are taken, from a reserve of 30.
  EXPECT_EQ(gun->reserve, 22);
  gun->ammo = 0;
  // Fewer than the ten the magazine could take, so the reload moves just these 3 and the reserve
  // stops at zero.
  gun->reserve = 3;
  rig.weapons->reload();
  w.seconds(1.1);
  EXPECT_EQ(gun->ammo, 3);
  EXPECT_EQ(gun->reserve, 0);
}

TEST_F(WeaponsTest, AnEmptyMagazineStartsAReloadInsteadOfFiring) {
  w.frames(1);
  rig.weapons->weapon(1)->ammo = 0;
  EXPECT_FALSE(rig.weapons->fire());
  // No frame has run and nobody called reload(), so the refused shot itself began it.
  EXPECT_TRUE(rig.weapons->reloading());
}

TEST_F(WeaponsTest, SwitchingSkipsUnownedWeapons) {
  // first_weapon still names weapon 1, which is no longer owned, so the start has to fall back.
  rig.weapons->weapon(1)->owned = false;
  rig.weapons->weapon(3)->owned = true;
  rig.weapons->weapon(7)->owned = true;
  w.frames(1);
  EXPECT_EQ(rig.weapons->current_index(), WeaponList::kMelee) << "first weapon not owned: the knife";
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    rig.weapons->next_weapon();
    seen.push_back(rig.weapons->current_index());
  }
  // Four steps go once round the list: the two owned guns in order, the grenades, then back to the
  // knife.
  EXPECT_EQ(seen, (std::vector<int>{3, 7, WeaponList::kGrenade, WeaponList::kMelee}));
  // Going back from the knife wraps the other way, to the grenades.
  rig.weapons->previous_weapon();
  EXPECT_EQ(rig.weapons->current_index(), WeaponList::kGrenade);
  // Weapon 5 is not owned and 40 is far past the guns in the list; both are refused and the hand
  // keeps what it held.
  EXPECT_FALSE(rig.weapons->switch_to(5));
  EXPECT_FALSE(rig.weapons->switch_to(40));
  EXPECT_EQ(rig.weapons->current_index(), WeaponList::kGrenade);
  // Only the weapon in hand is active, so its model is the one tagged "gun" the game finds.
  EXPECT_TRUE(rig.weapons->weapon_object(WeaponList::kGrenade)->active_in_hierarchy());
  EXPECT_FALSE(rig.weapons->weapon_object(3)->active_in_hierarchy());
  EXPECT_EQ(w.world().find_with_tag("gun")->parent(), rig.weapons->weapon_object(WeaponList::kGrenade));
}

TEST_F(WeaponsTest, TheFirstWeaponMayBeChosenUntilTheFirstFrame) {
  // Replaces the fixture's choice of 1 after the rig is built, which works because the value is
  // read in the first frame.
  rig.weapons->first_weapon = 6;
  rig.weapons->weapon(6)->owned = true;
  w.frames(1);
  EXPECT_EQ(rig.weapons->current_index(), 6);
}

TEST_F(WeaponsTest, GrenadesExplodeAfterTheFuseWithDamageFallingOffAndWallsShielding) {
  eng::Object& near = make_enemy(w.world(), {.position = {1, 0, -10}, .single_body = true});
  eng::Object& mid = make_enemy(w.world(), {.position = {-3, 0, -10}, .single_body = true});
  eng::Object& far = make_enemy(w.world(), {.position = {0, 0, -17}, .single_body = true});
  // About 4.1 m from the blast and so inside its radius; without the wall it would lose about 38
  // points.
  eng::Object& hidden = make_enemy(w.world(), {.position = {0, 0, -6}, .single_body = true});
  // Stands between the grenade at z = -10 and the hidden enemy at z = -6.
  make_box(w.world(), {.position = {0, 1, -7.5f}, .size = {3, 3, 0.4f}, .name = "Shield"});
  // Enough points that nobody dies, so the exact damage can be read off what is left.
  for (eng::Object* o : {&near, &mid, &far, &hidden}) o->get_component<NpcDamage>()->hit_points = 1000;
  for (eng::Object* o : {&near, &mid, &far, &hidden}) o->get_component<NpcDamage>()->max_hit_points = 1000;
  // Targets that stand still: a thinking enemy runs from a live grenade.
  for (eng::Object* o : {&near, &mid, &far, &hidden}) o->get_component<EnemyAi>()->set_enabled(false);
  w.frames(1);

  GrenadeStats stats{.fuse_seconds = 1.0f, .radius = 6.0f, .damage = 120.0f};
  eng::Object& grenade = spawn_grenade(w.world(), {0, 0.2f, -10}, {0, 0, 0}, stats, rig.player);
  w.seconds(0.9);
  EXPECT_FLOAT_EQ(near.get_component<NpcDamage>()->hit_points, 1000.0f) << "not before the fuse";
  // Read shortly before the fuse ends, because the explosion removes the grenade, and it may have
  // shifted from where it was placed.
  const glm::vec3 centre = grenade.world_position();
  w.seconds(0.2);
  auto expected = [&](eng::Object& o) {
    // Distance is measured to a point 1 m above the enemy's feet. With the blast at height 0.2,
    // the near one is about 1.28 m away and loses about 94, the middle one about 3.1 m and loses
    // about 58.
    return 1000.0f - explosion_damage(glm::length(o.world_position() + glm::vec3(0, 1, 0) - centre), 6.0f, 120.0f);
  };
  const float near_hp = near.get_component<NpcDamage>()->hit_points;
  const float mid_hp = mid.get_component<NpcDamage>()->hit_points;
  EXPECT_NEAR(near_hp, expected(near), 0.5f);
  EXPECT_NEAR(mid_hp, expected(mid), 0.5f);
  EXPECT_LT(near_hp, mid_hp) << "closer hurts more";
  EXPECT_LT(mid_hp, 1000.0f);
  // About 7 m away, beyond the radius of 6.
  EXPECT_FLOAT_EQ(far.get_component<NpcDamage>()->hit_points, 1000.0f) << "out of reach";
  EXPECT_FLOAT_EQ(hidden.get_component<NpcDamage>()->hit_points, 1000.0f) << "behind the wall";
  EXPECT_EQ(w.world().find("Grenade"), nullptr);
}

TEST_F(WeaponsTest, ThrowingUsesTheGrenadeAmmunitionTheGameCanSet) {
  w.frames(1);
  EXPECT_EQ(rig.weapons->grenade_count(), 2);
  EXPECT_TRUE(rig.weapons->throw_grenade());
  EXPECT_FALSE(rig.weapons->throw_grenade()) << "one throw a second";
  w.seconds(1.1);
  EXPECT_TRUE(rig.weapons->throw_grenade());
  w.seconds(1.1);
  // The wait has passed, so this refusal comes from the empty count and not from the throwing
  // interval.
  EXPECT_FALSE(rig.weapons->throw_grenade()) << "none left";
  // The grenades' ammo is the count itself, so adding 3 to none gives 3.
  rig.weapons->weapon(WeaponList::kGrenade)->ammo += 3;
  EXPECT_EQ(rig.weapons->grenade_count(), 3);
  // Works without another wait: the refused throw did not start a new interval.
  EXPECT_TRUE(rig.weapons->throw_grenade());
}

TEST(ExplosionDamageTest, FallsOffLinearlyToTheRadius) {
  EXPECT_FLOAT_EQ(explosion_damage(0, 6, 120), 120);
  // Halfway out, half the damage: 120 * (1 - 3 / 6) = 60.
  EXPECT_FLOAT_EQ(explosion_damage(3, 6, 120), 60);
  EXPECT_FLOAT_EQ(explosion_damage(6, 6, 120), 0);
  // The straight line would give -60 here; the result stops at zero, so a distant blast never
  // heals.
  EXPECT_FLOAT_EQ(explosion_damage(9, 6, 120), 0);
}

// Auto-fire: the trigger is held by itself exactly while a living enemy is under the crosshair;
// a hostage there, an enemy out of line, or auto-fire off fire nothing.
struct AutoFireCase {
  const char* name;
  bool auto_fire;
  bool enemy_in_line;
  bool hostage_in_line;
  bool fires;
};

// Adds a parameter to the fixture above, so the cases start with the same rig and weapon 1.
class AutoFireTest : public WeaponsTest, public ::testing::WithParamInterface<AutoFireCase> {};

TEST_P(AutoFireTest, FiresOnlyAtALivingEnemyUnderTheCrosshair) {
  const AutoFireCase& c = GetParam();
  rig.camera_rig->transform().position.y = 1.2f;
  rig.player->get_component<PlayerController>()->auto_fire = c.auto_fire;
  // Out of line means 8 m to the side at the same depth, off the crosshair.
  eng::Object& enemy = make_enemy(w.world(), {.position = {c.enemy_in_line ? 0.0f : 8.0f, 0, -6}});
  enemy.transform().set_euler_degrees({0, 180, 0});  // facing away, so it does not shoot back
  // Keeps the enemy in place, so whether it is under the crosshair does not change during the
  // test.
  enemy.get_component<EnemyAi>()->set_enabled(false);
  // Halfway to the enemy, so the crosshair meets the hostage first.
  if (c.hostage_in_line) make_hostage(w.world(), {.position = {0, 0, -3}});
  // The first of these frames also draws the weapon, so no separate frame is needed; the rest
  // leaves time for several shots.
  w.seconds(0.35);
  EXPECT_EQ(rig.weapons->shots_fired() > 0, c.fires);
  // Also checks that the shots land: the enemy loses points exactly in the case that fires at it.
  EXPECT_EQ(enemy.get_component<NpcDamage>()->hit_points < 100.0f, c.fires && c.enemy_in_line);
}

// The first case fires; each of the others changes one condition from it, and that alone must keep
// the gun quiet.
INSTANTIATE_TEST_SUITE_P(Cases, AutoFireTest,
                         ::testing::Values(AutoFireCase{"OnAtAnEnemy", true, true, false, true},
                                           AutoFireCase{"OffAtAnEnemy", false, true, false, false},
                                           AutoFireCase{"OnAtNothing", true, false, false, false},
                                           AutoFireCase{"OnAtAHostageInFront", true, true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponsTest, AutoFireShootsASemiAutomaticGunAtItsRateToo) {
  rig.camera_rig->transform().position.y = 1.2f;
  rig.weapons->weapon(1)->stats.automatic = false;
  rig.player->get_component<PlayerController>()->auto_fire = true;
  // Five rounds of 25 deal 125, which would kill an enemy with the usual 100 points and end the
  // firing early.
  eng::Object& enemy = make_enemy(w.world(), {.position = {0, 0, -6}, .hit_points = 1000.0f});
  enemy.transform().set_euler_degrees({0, 180, 0});
  enemy.get_component<EnemyAi>()->set_enabled(false);
  w.seconds(0.5);
  EXPECT_EQ(rig.weapons->shots_fired(), 5);  // 10 a second, as if the trigger were pulled each time
}

TEST_F(WeaponsTest, AutoFireStopsOnceTheEnemyIsDead) {
  rig.camera_rig->transform().position.y = 1.2f;
  rig.player->get_component<PlayerController>()->auto_fire = true;
  eng::Object& enemy = make_enemy(w.world(), {.position = {0, 0, -6}});
  enemy.transform().set_euler_degrees({0, 180, 0});
  enemy.get_component<EnemyAi>()->set_enabled(false);
  // Four body hits of 25 use up its 100 points, and at ten rounds a second 2 s is ample.
  w.seconds(2.0);
  ASSERT_TRUE(enemy.get_component<NpcDamage>()->dead());
  // Counted after the death, so shots in the second that follows would show as a difference.
  const int shots = rig.weapons->shots_fired();
  w.seconds(1.0);
  EXPECT_EQ(rig.weapons->shots_fired(), shots);
}

}  // namespace
}  // namespace kit
