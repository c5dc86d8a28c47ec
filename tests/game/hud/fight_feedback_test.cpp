// The HUD's feedback in a fight, in the real gameplay scene: the crosshair opens with the gun's
// spread and closes as it settles; the hit marker has one look for a hit, one for a headshot and
// another for a kill; the damage indicator points towards whoever hit the player; the ammunition
// read-out asks for a reload when the magazine is empty; the enemy count follows the deaths; the
// vignette comes with low health; the minimap draws the level and only the enemies in view.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/mesh.h"
#include "game/hud/crosshair.h"
#include "game/hud/damage_indicator.h"
#include "game/hud/enemies_left_counter.h"
#include "game/hud/hit_marker.h"
#include "game/hud/low_health_vignette.h"
#include "game/hud/mini_map.h"
#include "hud_world.h"

namespace {

using hud_test::HudWorld;

class FightFeedbackTest : public ::testing::Test {
 protected:
  FightFeedbackTest() {
    hud.play(1);
    hud.stand_down_enemies();
    // The test pulls the trigger itself.
    hud.hud().AutoOnFunc();
    // Landed on the floor, the gun drawn.
    hud.seconds(1.0);
  }
  template <class T>
  T& on(std::string_view name) {
    eng::Object& o = testing_support::require(hud.hud_object(name), std::string(name).c_str());
    return testing_support::require(o.get_component<T>(), std::string(name).c_str());
  }
  // Every enemy of the level, fighting or stood down.
  std::vector<eng::Object*> enemies() {
    std::vector<eng::Object*> out;
    for (kit::NpcDamage* npc : hud.world().find_components<kit::NpcDamage>()) {
      if (npc->object().get_component<kit::EnemyAi>()) out.push_back(&npc->object());
    }
    return out;
  }
  kit::WeaponList& weapons() {
    return testing_support::require(hud.world().find_component<kit::WeaponList>(), "the weapon list");
  }
  eng::Object& player() { return hud.player().object(); }
  eng::Object& camera() { return testing_support::require(hud.world().find_with_tag("MainCamera"), "the camera"); }
  // Stands an enemy dist metres ahead of the player, facing away, so nothing shoots back.
  eng::Object& enemy_ahead(float dist, float hit_points) {
    eng::Object& enemy = *enemies().front();
    const glm::vec3 forward = kit::forward_of(player());
    enemy.transform().position = player().world_position() + glm::vec3(forward.x, 0.0f, forward.z) * dist;
    enemy.transform().rotation = player().transform().rotation;
    auto* npc = enemy.get_component<kit::NpcDamage>();
    npc->hit_points = npc->max_hit_points = hit_points;
    return enemy;
  }
  // The point at dist metres from the player's eye in a direction turned yaw degrees to the right.
  glm::vec3 around_player(float yaw_degrees, float dist) {
    const glm::vec3 forward = kit::forward_of(player());
    const glm::vec3 flat = glm::normalize(glm::vec3(forward.x, 0.0f, forward.z));
    const glm::vec3 turned = glm::angleAxis(glm::radians(-yaw_degrees), glm::vec3(0, 1, 0)) * flat;
    return camera().world_position() + turned * dist;
  }
  HudWorld hud;
};

TEST_F(FightFeedbackTest, TheCrosshairOpensWhileTheGunFiresAndClosesAsItSettles) {
  auto& cross = on<game::Crosshair>("Crosshair");
  ASSERT_EQ(weapons().current()->kind, kit::WeaponKind::gun);
  const float rest = cross.gap();
  EXPECT_FLOAT_EQ(rest, game::Crosshair::gap_for(weapons().current()->stats.spread_degrees,
                                                 hud.world().find_component<kit::Camera>()->field_of_view));
  // A few pulls of the pistol's trigger.
  for (int shot = 0; shot < 3; ++shot) {
    ASSERT_TRUE(weapons().fire());
    hud.seconds(0.26);
  }
  const float open = cross.gap();
  EXPECT_GT(open, rest + 2.0f);
  eng::Object* top = hud.hud_object("CrosshairTop");
  ASSERT_NE(top, nullptr);
  EXPECT_GT(top->get_component<eng::RectLayout>()->position.y, open);
  hud.seconds(1.5);
  EXPECT_NEAR(cross.gap(), rest, 0.5f);
  // With the knife only the dot stays.
  weapons().switch_to(kit::WeaponList::kMelee);
  hud.frames(1);
  EXPECT_FALSE(top->active_in_hierarchy());
  EXPECT_TRUE(hud.hud_object("CrosshairDot")->active_in_hierarchy());
}

TEST(CrosshairGapTest, GrowsWithTheSpreadAndShrinksWithAWiderView) {
  struct Case {
    float spread, fov;
  };
  const Case cases[] = {{0.5f, 60.0f}, {1.0f, 60.0f}, {3.0f, 60.0f}, {6.0f, 60.0f}};
  float last = 0.0f;
  for (const Case& c : cases) {
    const float gap = game::Crosshair::gap_for(c.spread, c.fov);
    EXPECT_GT(gap, last) << c.spread;
    last = gap;
  }
  EXPECT_LT(game::Crosshair::gap_for(3.0f, 90.0f), game::Crosshair::gap_for(3.0f, 60.0f));
  EXPECT_GT(game::Crosshair::gap_for(3.0f, 20.0f), game::Crosshair::gap_for(3.0f, 60.0f)) << "a scope magnifies it";
  // 3 degrees on a 60-degree view: tan(3°) / tan(30°) of half the 720-pixel height.
  EXPECT_NEAR(game::Crosshair::gap_for(3.0f, 60.0f),
              std::tan(glm::radians(3.0f)) / std::tan(glm::radians(30.0f)) * 360.0f, 0.01f);
  EXPECT_GT(game::Crosshair::gap_for(0.0f, 60.0f), 0.0f) << "never on top of the dot";
}

TEST_F(FightFeedbackTest, TheHitMarkerLooksOneWayForAHitAndAnotherForAKill) {
  auto& marker = on<game::HitMarker>("HitMarker");
  EXPECT_EQ(marker.look(), game::HitLook::none);
  eng::Object& enemy = enemy_ahead(6.0f, 1000.0f);
  weapons().current()->stats.spread_degrees = 0.0f;
  // Crouched, the eye is at the enemy's chest: a body hit.
  hud.world().input().press_key(eng::Key::crouch);
  hud.frames(1);
  hud.world().input().release_key(eng::Key::crouch);
  hud.frames(2);
  ASSERT_TRUE(weapons().fire());
  hud.frames(1);
  ASSERT_EQ(marker.look(), game::HitLook::hit);
  const glm::vec4 hit_colour = marker.colour();
  const float hit_reach = marker.reach();
  EXPECT_TRUE(hud.hud_object("HitMarkerStroke1")->active_in_hierarchy());
  hud.seconds(marker.hit_seconds + 0.05);
  EXPECT_EQ(marker.look(), game::HitLook::none);
  EXPECT_FALSE(hud.hud_object("HitMarkerStroke1")->active_in_hierarchy());

  enemy.get_component<kit::NpcDamage>()->hit_points = 1.0f;
  hud.seconds(0.6);
  ASSERT_TRUE(weapons().fire());
  hud.frames(1);
  ASSERT_EQ(marker.look(), game::HitLook::kill);
  EXPECT_GT(marker.colour().r, marker.colour().g + 0.5f) << "a kill is red";
  EXPECT_GT(hit_colour.g, 0.9f) << "a hit is white";
  EXPECT_GT(marker.reach(), hit_reach);
  hud.seconds(marker.hit_seconds + 0.05);
  EXPECT_EQ(marker.look(), game::HitLook::kill) << "a kill shows longer than a hit";
  hud.seconds(marker.kill_seconds);
  EXPECT_EQ(marker.look(), game::HitLook::none);
}

TEST_F(FightFeedbackTest, AHeadshotHasItsOwnLook) {
  auto& marker = on<game::HitMarker>("HitMarker");
  eng::Object& enemy = enemy_ahead(6.0f, 1000.0f);
  weapons().current()->stats.spread_degrees = 0.0f;
  // Standing, the eye is level with the enemy's head.
  ASSERT_NEAR(camera().world_position().y - enemy.world_position().y, 1.6f, 0.05f);
  hud.frames(2);
  ASSERT_TRUE(weapons().fire());
  hud.frames(1);
  EXPECT_EQ(marker.look(), game::HitLook::headshot);
  EXPECT_GT(marker.colour().r, marker.colour().b + 0.5f) << "gold";
  EXPECT_GT(marker.colour().g, 0.6f) << "gold";
}

struct FromCase {
  const char* name;
  float yaw;  // degrees to the right of the view
  glm::vec2 way;
};

class DamageIndicatorTest : public FightFeedbackTest, public ::testing::WithParamInterface<FromCase> {};

TEST_P(DamageIndicatorTest, PointsTowardsWhoeverHitThePlayer) {
  auto& indicator = on<game::DamageIndicator>("DamageIndicator");
  EXPECT_EQ(indicator.showing(), 0);
  kit::CombatEvents::of(hud.world()).player_hit({around_player(GetParam().yaw, 10.0f), 5.0f});
  hud.frames(1);
  EXPECT_EQ(indicator.showing(), 1);
  EXPECT_NEAR(indicator.direction().x, GetParam().way.x, 0.02f);
  EXPECT_NEAR(indicator.direction().y, GetParam().way.y, 0.02f);
  // The arrow's marks sit on the ring that way.
  const glm::vec2 at = hud.hud_object("DamageArrow1")->get_component<eng::RectLayout>()->position;
  EXPECT_NEAR(glm::dot(glm::normalize(at), GetParam().way), 1.0f, 0.01f);
  EXPECT_NEAR(glm::length(at), indicator.ring, 1.0f);
  hud.seconds(indicator.seconds + 0.1);
  EXPECT_EQ(indicator.showing(), 0);
  EXPECT_FALSE(hud.hud_object("DamageArrow1")->active_in_hierarchy());
}

INSTANTIATE_TEST_SUITE_P(Ways, DamageIndicatorTest,
                         ::testing::Values(FromCase{"Ahead", 0.0f, {0.0f, 1.0f}},
                                           FromCase{"Behind", 180.0f, {0.0f, -1.0f}},
                                           FromCase{"Right", 90.0f, {1.0f, 0.0f}},
                                           FromCase{"Left", -90.0f, {-1.0f, 0.0f}},
                                           FromCase{"AheadRight", 45.0f, {0.7071f, 0.7071f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FightFeedbackTest, TheDamageIndicatorFollowsTheAttackerAsThePlayerTurnsAndShowsSeveral) {
  auto& indicator = on<game::DamageIndicator>("DamageIndicator");
  const glm::vec3 right = around_player(90.0f, 10.0f);
  kit::CombatEvents::of(hud.world()).player_hit({right, 5.0f});
  hud.frames(1);
  EXPECT_NEAR(indicator.direction().x, 1.0f, 0.02f);
  // The player turns to face the attacker: the arrow now points ahead.
  player().transform().rotation =
      glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0)) * player().transform().rotation;
  hud.frames(1);
  EXPECT_NEAR(indicator.direction().y, 1.0f, 0.02f);
  kit::CombatEvents::of(hud.world()).player_hit({around_player(180.0f, 10.0f), 5.0f});
  kit::CombatEvents::of(hud.world()).player_hit({right, 5.0f});
  hud.frames(1);
  EXPECT_EQ(indicator.showing(), 2) << "the same attacker again renews its own arrow";
}

TEST_F(FightFeedbackTest, ARealEnemyBehindThePlayerIsPointedAt) {
  auto& indicator = on<game::DamageIndicator>("DamageIndicator");
  hud.player().god_mode = true;
  eng::Object& enemy = *enemies().front();
  // Four metres behind (the spawn has its back near the level's edge), facing the player's back,
  // and the only one fighting.
  const glm::vec3 forward = kit::forward_of(player());
  enemy.transform().position = player().world_position() - glm::vec3(forward.x, 0.0f, forward.z) * 4.0f;
  enemy.transform().rotation = player().transform().rotation;
  enemy.get_component<kit::EnemyAi>()->set_enabled(true);
  for (int frame = 0; frame < 300 && indicator.showing() == 0; ++frame) hud.frames(1);
  ASSERT_GT(indicator.showing(), 0) << "shot at within five seconds";
  EXPECT_LT(indicator.direction().y, -0.95f);
  EXPECT_NEAR(indicator.direction().x, 0.0f, 0.3f);
}

TEST_F(FightFeedbackTest, TheAmmunitionReadOutAsksForAReloadWhenTheMagazineIsEmpty) {
  kit::Weapon& gun = *weapons().current();
  hud.frames(1);
  EXPECT_EQ(hud.text_of("ammoText"), std::to_string(gun.ammo) + " / " + std::to_string(gun.reserve));
  gun.ammo = 0;
  hud.frames(1);
  EXPECT_EQ(hud.text_of("ammoText"), "RELOAD");
  ASSERT_TRUE(weapons().reload());
  hud.seconds(gun.stats.reload_seconds + 0.1);
  EXPECT_EQ(hud.text_of("ammoText"), std::to_string(gun.stats.magazine) + " / " + std::to_string(gun.reserve));
  gun.ammo = 0;
  gun.reserve = 0;
  hud.frames(1);
  EXPECT_EQ(hud.text_of("ammoText"), "0 / 0") << "nothing to reload with";
}

TEST_F(FightFeedbackTest, TheEnemyCountFollowsTheDeaths) {
  const auto all = enemies();
  ASSERT_GE(all.size(), 2u);
  EXPECT_EQ(hud.text_of("enemiesLeftText"), "ENEMIES " + std::to_string(all.size()));
  all[0]->get_component<kit::NpcDamage>()->apply_damage(10000.0f);
  hud.frames(1);
  EXPECT_EQ(hud.text_of("enemiesLeftText"), "ENEMIES " + std::to_string(all.size() - 1));
  all[1]->get_component<kit::NpcDamage>()->apply_damage(10000.0f);
  hud.frames(1);
  EXPECT_EQ(hud.text_of("enemiesLeftText"), "ENEMIES " + std::to_string(all.size() - 2));
}

TEST_F(FightFeedbackTest, TheVignetteComesWithLowHealthAndGoesWithAHeal) {
  auto& vignette = on<game::LowHealthVignette>("LowHealthVignette");
  auto* image = vignette.object().get_component<eng::Image>();
  EXPECT_EQ(image->sprite, "vignette");
  EXPECT_FLOAT_EQ(vignette.strength(), 0.0f);
  EXPECT_FALSE(image->enabled());
  hud.player().damage(70.0f);
  hud.frames(1);
  const float hurt = vignette.strength();
  EXPECT_GT(hurt, 0.0f);
  EXPECT_TRUE(image->enabled());
  hud.player().damage(20.0f);
  hud.frames(1);
  EXPECT_GT(vignette.strength(), hurt) << "deeper as the hit points run out";
  hud.player().heal(60.0f, false);
  hud.frames(1);
  EXPECT_FLOAT_EQ(vignette.strength(), 0.0f);
  EXPECT_FALSE(image->enabled());
}

TEST_F(FightFeedbackTest, TheMiniMapDrawsTheLevelAndOnlyTheEnemiesInView) {
  auto& map = on<game::MiniMap>("miniMapPanel");
  // Every upright wall, cover and platform is drawn; the ground is not (ramps may be).
  int tall = 0;
  int visible = 0;
  for (kit::BoxCollider* box : hud.world().find_components<kit::BoxCollider>()) {
    if (!box->object().get_component<eng::MeshDescription>()) continue;
    ++visible;
    if (box->size.y >= 0.6f && glm::abs(glm::angle(box->object().transform().rotation)) < 1e-3f) ++tall;
  }
  EXPECT_GT(tall, 3);
  EXPECT_GE(map.block_count(), tall);
  EXPECT_LT(map.block_count(), visible);
  // The player's dot sits where the player stands, north up.
  hud.frames(1);
  const glm::vec2 dot = hud.hud_object("MiniMapPlayer")->get_component<eng::RectLayout>()->position;
  EXPECT_NEAR(glm::length(dot - map.to_map(player().world_position())), 0.0f, 1e-3f);
  EXPECT_GT(map.to_map({0, 0, -10}).y, map.to_map({0, 0, 10}).y) << "north (-Z) is up";

  // Every enemy out of sight, then one right ahead in the open.
  for (eng::Object* enemy : enemies()) enemy->transform().position.y = -50.0f;
  hud.seconds(0.5);
  EXPECT_EQ(map.enemies_shown(), 0);
  enemy_ahead(3.0f, 100.0f);
  hud.seconds(0.5);
  EXPECT_EQ(map.enemies_shown(), 1);
  // A wall between them hides it again.
  const glm::vec3 forward = kit::forward_of(player());
  kit::make_box(hud.world(),
                {.position = player().world_position() + glm::vec3(forward.x * 1.5f, 1.5f, forward.z * 1.5f),
                 .rotation_degrees = {0.0f, kit::yaw_degrees_of(forward), 0.0f},
                 .size = {3.0f, 3.0f, 0.2f},
                 .name = "TestWall"});
  hud.seconds(0.5);
  EXPECT_EQ(map.enemies_shown(), 0);
}

}  // namespace
