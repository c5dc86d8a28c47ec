// A story level from the scene load to its result panel: the level is built, the player placed
// and armed, the enemies created and counted; the bot clears level 1 by fighting and the player's
// death fails it, each ending on its own timetable.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/log/log.h"
#include "game/core/game_services.h"
#include "game/story/level_content.h"
#include "story_world.h"

namespace {

using game::Constants;
using story_test::DeathRecorder;
using story_test::StoryWorld;
using testing_support::kFrame;

TEST(StoryLevel, LoadingGameplayBuildsLevelOnePlacesThePlayerArmsTheGunAndSpawnsTheEnemies) {
  StoryWorld s;
  s.play(1, 4);
  const content::LevelData& level = s.data().levels[0];

  EXPECT_NE(s.world().find("Level1(Clone)"), nullptr);
  EXPECT_EQ(s.world().find("Level2(Clone)"), nullptr);
  eng::Object* player = s.world().find_with_tag("Player");
  ASSERT_NE(player, nullptr);
  // A frame has already run since the player was placed, hence the tolerance.
  EXPECT_NEAR(glm::distance(player->world_position(), level.player_spawn.position), 0.0f, 0.05f);
  EXPECT_EQ(s.manager().PlayerSpawner->name(), "PlayerSpawner");

  auto* weapons = s.world().find("FPS Weapons")->get_component<kit::WeaponList>();
  ASSERT_NE(weapons, nullptr);
  EXPECT_EQ(weapons->first_weapon, 5);  // inventory gun 4 is the kit's weapon 5
  EXPECT_TRUE(weapons->weapon(5)->owned);
  EXPECT_FALSE(weapons->weapon(4)->owned);
  // first_weapon is the choice made at the start; the weapon in hand is checked two frames later.
  s.frames(2);
  EXPECT_EQ(weapons->current_index(), 5);

  const auto enemies = s.enemies();
  ASSERT_EQ(enemies.size(), level.enemy_spawns.size());
  EXPECT_EQ(Constants::enemiesLeft, static_cast<int>(level.enemy_spawns.size()));
  EXPECT_FALSE(Constants::allEnemiesDead);
  for (std::size_t i = 0; i < enemies.size(); ++i) {
    // enemies() lists the roots in world order, which must match the order of the spawn list, so
    // enemy i is compared with spawn i. They have had three frames to move, hence the wider
    // tolerance.
    EXPECT_NEAR(glm::distance(enemies[i]->world_position(), level.enemy_spawns[i].position), 0.0f, 0.2f) << i;
  }
  EXPECT_EQ(s.manager().hudMenu.get(), s.world().find_with_tag("HudMenu"));
  EXPECT_TRUE(s.manager().Environment->active_self());
  // 1280 / 720 is 1.7777778, the same shape as the resolution requested below.
  EXPECT_FLOAT_EQ(s.manager().Cam->aspect, 1.7777778f);
  EXPECT_EQ(s.world().screen().requested_width, 1280);
  EXPECT_EQ(s.world().screen().requested_height, 720);
  // The object found by tag and GameManager::Instance must lead to the same component.
  EXPECT_EQ(s.world().find_with_tag("GameManager")->get_component<game::GameManager>(), &s.manager());
}

TEST(StoryLevel, TheFirstInventoryGunIsTheKitsWeaponOne) {
  StoryWorld s;
  s.play(1, 0);
  auto* weapons = s.world().find("FPS Weapons")->get_component<kit::WeaponList>();
  // The lowest gun: index 0 is a real choice and, with the offset of one, becomes weapon 1.
  EXPECT_EQ(weapons->first_weapon, 1);
  EXPECT_TRUE(weapons->weapon(1)->owned);
}

TEST(StoryLevel, TheBotClearsLevelOneAndTheClearMenuOpensFiveAndAHalfSecondsAfterTheLastDeath) {
  StoryWorld s;
  s.store().set_int("UnlockedLevels", 0);
  s.store().set_int("TotalCash", 1000);
  s.play(1, 2);
  // Put in place before the bot starts, so no death is missed. It passes each report on to the
  // hook it replaced, and so the level still counts down.
  DeathRecorder deaths(s.world());
  ASSERT_TRUE(kit::set_bot(s.world(), true));
  const auto enemies = s.enemies();
  ASSERT_EQ(enemies.size(), 3u);

  ASSERT_TRUE(s.run_until([&] { return Constants::allEnemiesDead; }, 180.0)) << "the bot did not clear level 1";
  ASSERT_EQ(deaths.times.size(), 3u);
  // The time the hook ran, and not the time the wait above returned, which is a frame later. The
  // timetable below is measured from here.
  const double last_death = deaths.times.back();
  for (eng::Object* enemy : enemies) {
    auto* npc = enemy->get_component<kit::NpcDamage>();
    // Each enemy reports one death and has its ragdoll running, the kind of death that story mode
    // counts.
    EXPECT_EQ(npc->deaths(), 1);
    EXPECT_TRUE(enemy->get_component<kit::Ragdoll>()->active());
  }
  // Shots must have been fired, so the level was won with the gun.
  EXPECT_GT(s.world().find("FPS Weapons")->get_component<kit::WeaponList>()->shots_fired(), 0);
  EXPECT_FALSE(s.player().dead());
  EXPECT_EQ(Constants::enemiesLeft, 0);

  // The fight goes on for 2 seconds, then the player and the HUD go and the cover shows.
  ASSERT_TRUE(s.run_until([&] { return s.world().find_with_tag("Player") == nullptr; }, 3.0));
  // The waits add up: 2.0 seconds to the cover, 2.0 more to the ad at 4.0, and 1.5 more to the
  // menu at 5.5. Each is checked to within two frames, about 0.033 seconds.
  EXPECT_NEAR(s.now() - last_death, 2.0, 2 * kFrame);
  EXPECT_FALSE(s.manager().hudMenu->active_self());
  EXPECT_TRUE(s.manager().loadingPanel->active_self());
  EXPECT_EQ(s.world().find_with_tag("gun"), nullptr);

  // Nothing may be shown before the ad is due, or the wait below would return at once.
  EXPECT_EQ(s.interstitials(), 0u);
  ASSERT_TRUE(s.run_until([&] { return s.interstitials() > 0; }, 3.0));
  EXPECT_NEAR(s.now() - last_death, 4.0, 2 * kFrame);
  ASSERT_TRUE(s.run_until([&] { return s.clear_menu_open(); }, 3.0));
  EXPECT_NEAR(s.now() - last_death, 5.5, 2 * kFrame);
  EXPECT_FALSE(s.manager().loadingPanel->active_self());
  EXPECT_EQ(s.interstitials(), 1u);

  // The unlock and the bonus are written when the panel starts, so the store is read only after
  // this frame.
  s.frames(1);  // the panel starts before its first frame
  EXPECT_EQ(s.store().get_int("UnlockedLevels"), 1);
  const int bonus = game::story_table(s.world())->bonus(1);
  EXPECT_GT(bonus, 0);
  EXPECT_EQ(s.store().get_int("TotalCash"), 1000 + bonus);
  EXPECT_FLOAT_EQ(s.master_volume(), 1.0f);
  // Five quiet seconds in which a repeated ending would show up as a second panel.
  s.seconds(5.0);
  EXPECT_EQ(s.panels_tagged(game::tags::ClearMenu), 1u);
  EXPECT_EQ(s.panels_tagged(game::tags::FailedMenu), 0u);
}

TEST(StoryLevel, ThePlayersDeathMutesAtOnceAndOpensTheFailMenuFiveAndAHalfSecondsLater) {
  StoryWorld s;
  s.play(1);
  s.frames(10);
  const double died_at = s.now();
  s.player().damage(1000.0f);
  // Checked with no frame in between: the mute and the hiding of the player happen inside the
  // damage call.
  EXPECT_FLOAT_EQ(s.master_volume(), 0.0f);
  EXPECT_EQ(s.world().find_with_tag("Player"), nullptr);  // hidden at once
  EXPECT_EQ(s.world().find_with_tag("gun"), nullptr);
  s.frames(1);
  EXPECT_FALSE(s.manager().hudMenu->active_self());
  // An ordinary lookup by tag misses inactive objects, so this one includes them. It makes the
  // null result two seconds later mean that the camera is gone, not just hidden.
  EXPECT_NE(game::find_with_tag_including_inactive(s.world(), "MainCamera"), nullptr);  // for 2 seconds

  ASSERT_TRUE(s.run_until([&] { return s.manager().loadingPanel->active_self(); }, 3.0));
  EXPECT_NEAR(s.now() - died_at, 2.0, 2 * kFrame);
  EXPECT_EQ(game::find_with_tag_including_inactive(s.world(), "MainCamera"), nullptr);
  ASSERT_TRUE(s.run_until([&] { return s.interstitials() > 0; }, 3.0));
  EXPECT_NEAR(s.now() - died_at, 4.0, 2 * kFrame);
  ASSERT_TRUE(s.run_until([&] { return s.fail_menu_open(); }, 3.0));
  EXPECT_NEAR(s.now() - died_at, 5.5, 2 * kFrame);
  EXPECT_EQ(s.panels_tagged(game::tags::ClearMenu), 0u);
  // A failed level stays silent behind its menu, whereas a cleared one keeps full volume.
  EXPECT_FLOAT_EQ(s.master_volume(), 0.0f);
  s.seconds(2.0);
  EXPECT_FLOAT_EQ(s.master_volume(), 0.0f);

  // The volume comes back when the next level starts.
  s.world().find_with_tag(game::tags::FailedMenu)->get_component<game::LevelFailMenuScript>()->Restart();
  s.frames(3);
  EXPECT_EQ(s.world().scene_name(), "Gameplay");
  EXPECT_NE(s.world().find("Level1(Clone)"), nullptr);
  EXPECT_FLOAT_EQ(s.master_volume(), 1.0f);
}

TEST(StoryLevel, ASelectedLevelWithoutATemplateGoesBackToTheMainMenu) {
  StoryWorld s;
  // The levels run from 1 to 20, so 21 is the first number without a template. The load must end
  // in the main menu with an error logged, not in an empty level.
  s.play(21);
  s.frames(2);
  EXPECT_EQ(s.world().scene_name(), "Main_Menu");
  EXPECT_EQ(Constants::sceneToLoad, 0);
  EXPECT_TRUE(s.game().log().contains(eng::LogLevel::error, "No level template for level 21"));
}

// Probe for the hostage-killed event: counts its calls.
class HostageProbe : public eng::Script<HostageProbe> {
 public:
  static constexpr std::string_view kClassName = "HostageProbe";
  // Events call their targets by name, so the string given here must match the one in the event
  // entry that the test adds to the level.
  static void bind_operations(eng::OperationTable& ops) {
    ops.add("ShowDialogAndFail", &HostageProbe::ShowDialogAndFail);
  }
  void ShowDialogAndFail() { ++calls; }
  int calls = 0;
};

TEST(StoryLevel, AHostageKilledInLevelElevenRaisesTheLevelsHostageKilledEventOnce) {
  StoryWorld s;
  s.play(11);
  eng::Object* level = s.world().find("Level11(Clone)");
  ASSERT_NE(level, nullptr);
  auto* content = level->get_component<game::LevelContent>();
  ASSERT_NE(content, nullptr);
  auto& probe = s.world().create("Probe").add_component<HostageProbe>();
  // Added next to the listeners the level may already have, not in place of them.
  content->onHostageKilled.push_back({&probe, "ShowDialogAndFail", {}});
  s.frames(5);
  // Loading the level and running it must not raise the event by themselves.
  EXPECT_EQ(probe.calls, 0);

  eng::Object* girl = s.world().find("Girl");
  ASSERT_NE(girl, nullptr);
  StoryWorld::kill(*girl);
  s.frames(1);
  EXPECT_EQ(probe.calls, 1);
  EXPECT_EQ(content->hostages_killed(), 1);
  // The hostage stays dead during these frames, so an event raised again for the same death would
  // be counted.
  s.frames(10);
  EXPECT_EQ(probe.calls, 1);
}

TEST(StoryLevel, TheHostageCopyOfLevelFourteenLosesItsThirdChildOneSecondIn) {
  StoryWorld s;
  s.play(14);
  EXPECT_NE(s.world().find("Girl"), nullptr);
  eng::Object* copy = s.world().find("Girl(Clone)");
  ASSERT_NE(copy, nullptr);
  // Guards the index 2 below, which needs at least three children.
  ASSERT_GT(copy->children().size(), 2u);
  // Kept from before the change: the child is only switched off, so the pointer stays valid for
  // the later check.
  eng::Object* third = copy->children()[2];
  // With the frame from play() this is about 0.92 seconds, and the next wait makes it 1.12, so the
  // two checks lie on either side of one second.
  s.seconds(0.9);
  EXPECT_TRUE(third->active_self());
  s.seconds(0.2);
  EXPECT_FALSE(third->active_self());
  // The end sequences remove both hostages.
  s.player().damage(1000.0f);
  s.frames(1);
  EXPECT_EQ(s.world().find("Girl"), nullptr);
  EXPECT_EQ(s.world().find("Girl(Clone)"), nullptr);
}

TEST(StoryLevel, HideAndShowEveryThingToggleOnlyTheHud) {
  StoryWorld s;
  s.play(1);
  game::GameManager& m = s.manager();
  m.HideEveryThing();
  EXPECT_FALSE(m.hudMenu->active_self());
  // A second hide must leave the HUD hidden: the call sets a state and does not flip it.
  m.HideEveryThing();
  EXPECT_FALSE(m.hudMenu->active_self());
  m.ShowEveryThing();
  EXPECT_TRUE(m.hudMenu->active_self());
  EXPECT_NE(s.world().find_with_tag("Player"), nullptr);
}

TEST(StoryLevel, UpdateGunStatusShowsThePictureOfTheGunInHand) {
  StoryWorld s;
  s.play(1, 0);
  // The pictures are set after the level has started, so only the explicit call below can put gun0
  // on the HUD.
  Constants::gunsImagesArray = {"gun0", "gun1", "gun2"};
  s.manager().UpdateGunStatus();
  EXPECT_EQ(s.manager().hudMenuWeaponImage->sprite, "gun0");
  // The array is indexed by the inventory number, with no offset: 2 gives gun2.
  Constants::currentWeapon = 2;
  s.manager().UpdateGunStatus();
  EXPECT_EQ(s.manager().hudMenuWeaponImage->sprite, "gun2");
}

TEST(StoryLevel, TheHudShowsThePictureOfTheGunTheLevelStartsWith) {
  StoryWorld s;
  // Set before play(), because the level start itself picks the picture and nothing here calls
  // UpdateGunStatus().
  Constants::gunsImagesArray = {"gun0", "gun1", "gun2"};
  s.play(1, 2);
  EXPECT_EQ(s.manager().hudMenuWeaponImage->sprite, "gun2");
}

TEST(StoryLevel, InSurvivalTheControllerStepsAsideForTheSurvivalComponents) {
  StoryWorld s;
  // The third argument selects survival. The level number is still set to 1 and must be ignored,
  // as the missing Level1(Clone) below shows.
  s.play(1, 0, 2);
  EXPECT_EQ(s.world().find_with_tag("GameManager"), nullptr);  // its object is off
  EXPECT_NE(s.world().find("survivalComponents"), nullptr);
  EXPECT_NE(s.world().find_with_tag("Player"), nullptr);
  EXPECT_EQ(s.world().find("Level1(Clone)"), nullptr);
  // enemies() matches the name the story controller gives its copies, so an empty list means that
  // it created none.
  EXPECT_TRUE(s.enemies().empty());
}

}  // namespace
