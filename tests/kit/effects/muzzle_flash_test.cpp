// A shot's muzzle flash reads as a flash at phone size: a small hot core with a tongue of flame
// along the shot and petals across it, not one big soft blob, and it is gone within a few
// frames. An enemy's is drawn bigger than the gun in hand's so that it still shows far off.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "content/art/art_data.h"
#include "content/data/game_config.h"
#include "content/guns/gun_data.h"
#include "engine/render/effect_field.h"
#include "engine/render/scene_view.h"
#include "kit/effects/combat_events.h"
#include "kit/player/player_rig.h"
#include "kit/player/view_model.h"
#include "kit/weapons/weapon_list.h"
#include "support/kit_world.h"

namespace kit {
namespace {

struct Flash {
  int streaks = 0;            // additive sprites with a tail
  float largest_spot = 0.0f;  // metres across, of the additive round ones
  float reach = 0.0f;         // farthest tail or spot from the muzzle
};

Flash flash_of(bool by_player) {
  test::KitWorld w;
  w.floor();
  PlayerRig rig = make_player_rig(w.world(), {.guns = test::test_guns()});
  w.frames(2);
  const glm::vec3 muzzle{0.0f, 1.5f, -5.0f};
  CombatEvents::of(w.world()).shot(
      {.from = muzzle, .to = muzzle + glm::vec3(0.0f, 0.0f, -30.0f), .by_player = by_player});
  eng::SceneView scene;
  rig.player->get_component<eng::EffectField>()->gather(scene);
  Flash f;
  // The shot's own muzzle for an enemy; the player's flash sits at the gun in hand instead.
  const glm::vec3 centre = by_player ? scene.lights.front().position : muzzle + glm::vec3(0.0f, 0.0f, -0.5f);
  for (const eng::EffectSprite& s : scene.effects) {
    if (!s.additive || glm::distance(s.position, centre) > 0.8f) continue;  // not the tracer (from 1 m on)
    if (s.has_tail) {
      ++f.streaks;
      f.reach = std::max(f.reach, glm::distance(s.position, centre));
    } else {
      f.largest_spot = std::max(f.largest_spot, s.size);
    }
  }
  return f;
}

TEST(MuzzleFlash, IsACoreWithFlamesNotABlob) {
  const Flash player = flash_of(true);
  EXPECT_GE(player.streaks, 4) << "no flames";
  EXPECT_GT(player.largest_spot, 0.0f) << "no core";
  EXPECT_LE(player.largest_spot, 0.1f) << "a blob, not a flash";
  EXPECT_GT(player.reach, 0.12f) << "the flames are too short to see";
  const Flash enemy = flash_of(false);
  EXPECT_GE(enemy.streaks, 4);
  EXPECT_GT(enemy.reach, player.reach) << "an enemy's far flash would vanish";
}

TEST(MuzzleFlash, IsGoneWithinAFewFrames) {
  test::KitWorld w;
  w.floor();
  PlayerRig rig = make_player_rig(w.world(), {.guns = test::test_guns()});
  w.frames(2);
  CombatEvents::of(w.world()).shot({.from = {0.0f, 1.5f, 0.0f}, .to = {0.0f, 1.5f, -1.0f}, .by_player = false});
  w.frames(5);
  eng::SceneView scene;
  rig.player->get_component<eng::EffectField>()->gather(scene);
  const int glowing = static_cast<int>(
      std::count_if(scene.effects.begin(), scene.effects.end(), [](const eng::EffectSprite& s) { return s.additive; }));
  EXPECT_EQ(glowing, 0);
}

// The player's own flash starts where the muzzle of the gun in hand shows on screen (the world's
// pass draws it, the first-person pass draws the gun); a knife's strike has no flash at all.
TEST(MuzzleFlash, ThePlayersStartsAtTheDrawnMuzzleAndAKnifeHasNone) {
  for (const bool knife : {false, true}) {
    SCOPED_TRACE(knife ? "the knife" : "a rifle");
    test::KitWorld w;
    w.floor();
    std::vector<std::string> names;
    for (const GunStats& gun : content::load_gun_stats(content::default_assets_dir())) names.push_back(gun.name);
    PlayerRig rig = make_player_rig(
        w.world(), {.guns = test::test_guns(), .art = content::load_player_art(content::default_assets_dir(), names)});
    w.frames(2);
    rig.weapons->weapon(4)->owned = true;
    ASSERT_TRUE(rig.weapons->switch_to(knife ? WeaponList::kMelee : 4));
    w.seconds(1.0);
    const auto* view = rig.weapon_root->child("Arms")->get_component<ViewModel>();
    const std::optional<DrawnMuzzle> muzzle = view->muzzle();
    ASSERT_TRUE(muzzle);
    ASSERT_TRUE(rig.weapons->fire());
    eng::SceneView scene;
    rig.player->get_component<eng::EffectField>()->gather(scene);
    const auto glowing = std::count_if(scene.effects.begin(), scene.effects.end(),
                                       [](const eng::EffectSprite& s) { return s.additive; });
    if (knife) {
      EXPECT_TRUE(scene.lights.empty());
      EXPECT_EQ(glowing, 0);
      continue;
    }
    ASSERT_FALSE(scene.lights.empty());
    EXPECT_LT(glm::distance(scene.lights.front().position, muzzle->position), 1e-3f);
    EXPECT_GE(glowing, 5) << "the core and the flames";
  }
}

}  // namespace
}  // namespace kit
