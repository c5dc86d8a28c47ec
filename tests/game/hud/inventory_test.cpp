// The weapon inventory: first-run values, browsing, buying guns, the play and back buttons, the
// stat bars and the gun list's highlight.

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/log/log.h"
#include "engine/render/mesh.h"
#include "engine/render/model_description.h"
#include "engine/ui/rect_layout.h"
#include "game/core/game_services.h"
#include "game/hud/gun_catalogue.h"
#include "shops_world.h"
#include "support/require.h"

namespace shops_test {
namespace {

using game::Constants;
constexpr std::string_view kInv = game::tags::InventoryMenu;

// Names, prices and the number of guns come from the loaded catalogue, so expectations built on
// them follow the content; where a test needs a certain price or count it asserts that first.
const game::GunCatalogue& catalogue(ShopsWorld& s) {
  return testing_support::require(game::gun_catalogue(s.world()), "the gun catalogue");
}
int gun_count(ShopsWorld& s) { return catalogue(s).size(); }
std::string gun_name(ShopsWorld& s, int i) { return catalogue(s).gun(i)->name; }
// Cast to int to compare with the whole cash in the store; a fraction in the price would be cut
// off.
int gun_price(ShopsWorld& s, int i) { return static_cast<int>(catalogue(s).gun(i)->price); }
bool model_shown(ShopsWorld& s, int i) { return s.shown(kInv, "_Element" + std::to_string(i)); }

TEST(InventoryFirstVisit, AfterTheMainMenuKeepsItsCashGivesOneGrenadeAndOwnsOnlyTheFirstGun) {
  ShopsWorld s;
  ASSERT_EQ(s.cash(), 500);  // the main menu ran first
  // A value other than 0, so the check further down proves that opening the inventory resets the
  // carried gun.
  Constants::currentWeapon = 7;
  s.press(game::tags::MainMenu, "Inventory");
  s.frames(1);
  ASSERT_TRUE(s.is_open(kInv));

  EXPECT_EQ(s.cash(), 500);
  EXPECT_EQ(s.store().get_int("TotalGranades", -1), 1);
  EXPECT_EQ(s.store().get_int("FirstGranade", -1), 1);
  EXPECT_TRUE(s.store().has_key("SelectedPlayer"));
  EXPECT_EQ(s.store().get_int("SelectedPlayer", -1), 0);
  EXPECT_EQ(s.store().get_int("PlayerLock0", -1), 1);
  // The first visit writes a lock key of 0 for the guns between the first and the last. With 11
  // guns that is PlayerLock1 to PlayerLock9; PlayerLock10 stays missing, and a missing key is
  // treated as locked.
  const int last = gun_count(s) - 1;
  for (int i = 1; i < last; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(s.store().has_key("PlayerLock" + std::to_string(i)));
    EXPECT_EQ(s.store().get_int("PlayerLock" + std::to_string(i), -1), 0);
  }
  EXPECT_FALSE(s.store().has_key("PlayerLock" + std::to_string(last)));
  EXPECT_FALSE(s.store().has_key("PlayerLock00"));
  // One save must hold all these keys: if the grant were split, a stop in between could leave the
  // grenade flag without the locks, or the reverse.
  EXPECT_TRUE(s.memory_store().saved_together(
      {"PlayerLock0", "PlayerLock1", "PlayerLock" + std::to_string(last - 1), "TotalGranades", "FirstGranade"}));

  EXPECT_EQ(Constants::currentWeapon, 0);
  EXPECT_EQ(s.text(kInv, "TotalCash"), "500");
  EXPECT_EQ(s.text(kInv, "totalGranadesText"), "1");
  EXPECT_EQ(s.text(kInv, "totalMedikitsText"), "0");
  EXPECT_EQ(s.text(kInv, "_NameText"), gun_name(s, 0));
  EXPECT_EQ(s.text(kInv, "_PriceText"), "");
  EXPECT_FALSE(s.shown(kInv, "Buy"));
  EXPECT_FALSE(s.shown(kInv, "LockImage"));
  EXPECT_TRUE(model_shown(s, 0));
  for (int i = 1; i < gun_count(s); ++i) EXPECT_FALSE(model_shown(s, i)) << i;
}

TEST(InventoryFirstVisit, WhenItRunsBeforeAnyCashWasGrantedItGrants4000AndRunsTheClock) {
  // With false the main menu has not run, so its 500 are not there and TotalCash has no key.
  ShopsWorld s(false);
  ASSERT_FALSE(s.store().has_key("TotalCash"));
  // Stopped first, so the 1.0 below can come from opening the inventory alone.
  s.world().time().time_scale = 0.0f;
  s.open_inventory();
  EXPECT_EQ(s.cash(), 4000);
  EXPECT_EQ(s.text(kInv, "TotalCash"), "4000");
  EXPECT_FLOAT_EQ(s.world().time().time_scale, 1.0f);
  EXPECT_TRUE(game::InventoryManager::Instance);
}

TEST(InventoryFirstVisit, ASpentDownCashOfZeroIsNotTopedUp) {
  ShopsWorld s(false);
  // A stored 0 is a real balance; the grant depends on the key being missing, not on the amount.
  s.set_cash(0);
  s.open_inventory();
  EXPECT_EQ(s.cash(), 0);
}

TEST(InventoryLaterVisits, KeepGrenadesOwnedGunsAndTheSelectedPlayer) {
  ShopsWorld s;
  s.open_inventory();
  s.store().set_int("TotalGranades", 0);  // thrown since
  s.store().set_int("PlayerLock3", 1);    // bought since
  s.store().set_int("SelectedPlayer", 3);
  // The old panel must be gone before the next open, so that a new inventory goes through its
  // start with the keys already in the store.
  game::close_panel(s.world(), kInv);
  s.frames(1);

  auto& inventory = s.open_inventory();
  EXPECT_EQ(s.store().get_int("TotalGranades", -1), 0);
  EXPECT_EQ(s.store().get_int("PlayerLock3", -1), 1);
  EXPECT_EQ(s.store().get_int("SelectedPlayer", -1), 3);
  EXPECT_EQ(s.text(kInv, "totalGranadesText"), "0");
  EXPECT_EQ(inventory.Index, 0);  // every visit starts again at gun 0
}

// One walk through the gun list in a fresh world, with the gun it ends on and the one shown just
// before.
struct BrowseCase {
  const char* name;
  std::vector<int> steps;  // +1 Next, -1 Previous, otherwise ShowGun(step - 100)
  int index;
  // The position before the last step, not the start of the walk: thumbnail 5 followed by Previous
  // ends at 4 with 5 here.
  int old_index;
};

TEST(InventoryBrowsing, NextAndPreviousWrapAndShowGunSelectsItsPosition) {
  const int last = 10;
  const BrowseCase cases[] = {
      {"next", {1}, 1, 0},
      {"next twice", {1, 1}, 2, 1},
      {"previous from the first", {-1}, last, 0},
      {"next from the last", {-1, 1}, 0, last},
      {"thumbnail", {105}, 5, 0},
      {"thumbnail then previous", {105, -1}, 4, 5},
      {"round the whole list", std::vector<int>(11, 1), 0, last},
  };
  for (const BrowseCase& c : cases) {
    SCOPED_TRACE(c.name);
    ShopsWorld s;
    auto& inventory = s.open_inventory();
    // The wrap cases rely on 11 guns: Previous from 0 lands on 10, and eleven times Next comes
    // back to 0 from 10.
    ASSERT_EQ(gun_count(s), last + 1);
    for (int step : c.steps) {
      // Silenced before each step, so the click heard afterwards belongs to that step and not to
      // an earlier one.
      s.silence();
      if (step == 1) {
        s.press(kInv, "Next");
      } else if (step == -1) {
        s.press(kInv, "Previous");
      } else {
        s.press(kInv, "ShowGun" + std::to_string(step - 100));
      }
      EXPECT_TRUE(s.playing("buttonclick"));
    }
    EXPECT_EQ(inventory.Index, c.index);
    EXPECT_EQ(inventory.OldIndex, c.old_index);
    EXPECT_EQ(s.text(kInv, "_NameText"), gun_name(s, c.index));
    for (int i = 0; i <= last; ++i) EXPECT_EQ(model_shown(s, i), i == c.index) << "model " << i;
  }
}

TEST(InventoryShowcase, EachGunStandsAsItsOwnModelFramedLikeItsParts) {
  ShopsWorld s;
  s.open_inventory();
  const auto& weapons = testing_support::require(s.data().player_art.get(), "the player's art").weapons;
  for (int i = 0; i < gun_count(s); ++i) {
    SCOPED_TRACE(gun_name(s, i));
    eng::Object& spin = testing_support::require(s.element(kInv, "_Element" + std::to_string(i)).child("Spin"), "Spin");
    const eng::Object* model = spin.child("Model");
    ASSERT_NE(model, nullptr) << "the stand shows primitives";
    const auto* description = model->get_component<eng::ModelDescription>();
    ASSERT_NE(description, nullptr);
    // The art list is one ahead of the gun list: gun 0 has its model at entry 1, gun 10 at entry
    // 11.
    EXPECT_EQ(description->model, weapons[static_cast<std::size_t>(i + 1)]) << "not the gun's own model";
    // The primitive parts only stand in: they frame the view and catch the drag.
    int parts = 0;
    for (const eng::Object* part : spin.children()) {
      if (const auto* shape = part->get_component<eng::MeshDescription>()) {
        EXPECT_TRUE(shape->stand_in) << part->name();
        ++parts;
      }
    }
    EXPECT_GE(parts, 4);
    // Centred on the pivot, barrel along +x like the parts: the model's bounds straddle it.
    const eng::Model& art = *description->model;
    // The bounds are in the model's own space; its matrix moves the two corners to where the stand
    // places them.
    const glm::mat4 place = model->transform().matrix();
    const glm::vec3 lo = glm::vec3(place * glm::vec4(art.bounds_min, 1.0f));
    const glm::vec3 hi = glm::vec3(place * glm::vec4(art.bounds_max, 1.0f));
    EXPECT_LT(glm::length((lo + hi) * 0.5f), 1e-3f);
    // After a rotation lo and hi are just opposite corners and lo.x may exceed hi.x, so the
    // extents are compared as absolute values: the length along x must be over three times that
    // along z.
    EXPECT_GT(std::abs(hi.x - lo.x), 3.0f * std::abs(hi.z - lo.z)) << "the gun does not lie along x";
  }
}

TEST(InventoryBrowsing, ShowGunOutsideTheListIsIgnored) {
  ShopsWorld s;
  auto& inventory = s.open_inventory();
  // Gun 2 is shown first, so a call that is ignored differs from one that falls back to gun 0.
  s.press(kInv, "ShowGun2");
  for (int outside : {-1, 11, 1000}) {
    SCOPED_TRACE(outside);
    s.silence();
    inventory.ShowGun(outside);
    s.frames(1);
    EXPECT_EQ(inventory.Index, 2);
    EXPECT_EQ(inventory.OldIndex, 0);
    EXPECT_EQ(s.text(kInv, "_NameText"), gun_name(s, 2));
    EXPECT_TRUE(model_shown(s, 2));
    EXPECT_FALSE(s.playing("buttonclick"));
  }
}

TEST(InventoryBrowsing, OnlyAnOwnedGunBecomesTheGunCarriedAndALockedOneShowsItsPriceAndLock) {
  ShopsWorld s;
  // Ownership is stored before the inventory opens: guns 0 and 2 are owned, and the rest count as
  // locked.
  s.store().set_int("PlayerLock0", 1);
  s.store().set_int("PlayerLock2", 1);
  s.open_inventory();

  s.press(kInv, "ShowGun2");
  EXPECT_EQ(Constants::currentWeapon, 2);
  EXPECT_FALSE(s.shown(kInv, "Buy"));
  EXPECT_EQ(s.text(kInv, "_PriceText"), "");

  s.press(kInv, "Next");  // gun 3, locked
  // The display moves on to gun 3 but the carried gun stays at 2, the last owned one shown.
  EXPECT_EQ(Constants::currentWeapon, 2);
  EXPECT_TRUE(s.shown(kInv, "Buy"));
  EXPECT_TRUE(s.shown(kInv, "LockImage"));
  EXPECT_EQ(s.text(kInv, "_PriceText"), std::to_string(gun_price(s, 3)));

  s.press(kInv, "ShowGun10");  // the last gun has no key at all and counts as locked
  EXPECT_EQ(Constants::currentWeapon, 2);
  EXPECT_TRUE(s.shown(kInv, "Buy"));

  Constants::sceneToLoad = 1;
  s.press(kInv, "Play");
  // Play leaves with the carried gun 2, although the locked gun 10 is the one on display.
  EXPECT_TRUE(s.g.log().contains(eng::LogLevel::info, "Weapon   2"));
  EXPECT_EQ(Constants::currentWeapon, 2);
}

// Cash against the price of gun 3: who can buy it and what is left.
struct GunPurchaseCase {
  int cash_over_price;  // the stored cash minus the gun's price
  bool bought;
};

TEST(InventoryBuying, TheStoredCashDecidesAndAnExactAmountBuys) {
  // The cases sit on both sides of the price: 0 means the cash equals it and nothing is left, -1
  // means it is one short and nothing is taken.
  const GunPurchaseCase cases[] = {{0, true}, {1, true}, {2500, true}, {-1, false}, {-3500, false}};
  for (const GunPurchaseCase& c : cases) {
    SCOPED_TRACE(c.cash_over_price);
    ShopsWorld s;
    auto& inventory = s.open_inventory();
    const int price = gun_price(s, 3);
    ASSERT_GT(price, 0);
    s.press(kInv, "ShowGun3");
    // Gives the stat bars time to grow, so that fillRatio at 0 after the purchase shows a restart
    // and not the value it still had.
    s.seconds(0.5);
    // The stored cash counts, not the copy the inventory loaded when it opened.
    s.set_cash(price + c.cash_over_price);
    s.press(kInv, "Buy");
    if (c.bought) {
      EXPECT_EQ(s.cash(), c.cash_over_price);
      EXPECT_EQ(s.text(kInv, "TotalCash"), std::to_string(c.cash_over_price));
      EXPECT_FLOAT_EQ(inventory._TotalCash, static_cast<float>(c.cash_over_price));
      EXPECT_EQ(s.store().get_int("PlayerLock3", -1), 1);
      EXPECT_EQ(Constants::currentWeapon, 3);
      EXPECT_FALSE(s.shown(kInv, "Buy"));
      EXPECT_FALSE(s.shown(kInv, "LockImage"));
      EXPECT_EQ(s.text(kInv, "_PriceText"), "");
      EXPECT_FALSE(inventory.isBuy);
      EXPECT_EQ(s.message(kInv), "Purchased!");
      EXPECT_FLOAT_EQ(inventory.fillRatio, 0.0f);  // the bars grow again
    } else {
      EXPECT_EQ(s.cash(), price + c.cash_over_price);
      EXPECT_EQ(s.store().get_int("PlayerLock3", -1), 0);
      EXPECT_EQ(Constants::currentWeapon, 0);
      EXPECT_TRUE(s.shown(kInv, "Buy"));
      EXPECT_EQ(inventory.Index, 3);
      EXPECT_EQ(s.message(kInv), "Not Enough Money!");
    }
  }
}

TEST(InventoryBuying, TheMessageLastsThreeSecondsOfGameTime) {
  ShopsWorld s;
  s.set_cash(0);
  s.open_inventory();
  s.press(kInv, "ShowGun1");
  s.press(kInv, "Buy");
  s.seconds(2.9);
  EXPECT_EQ(s.message(kInv), "Not Enough Money!");
  s.world().time().time_scale = 0.0f;  // standing still, as under a shop
  s.seconds(1.0);
  EXPECT_EQ(s.message(kInv), "Not Enough Money!");
  s.world().time().time_scale = 1.0f;
  // The message has 2.9 s of its three behind it; the second with the clock stopped adds nothing,
  // and 0.2 s more make 3.1 s.
  s.seconds(0.2);
  EXPECT_EQ(s.message(kInv), "");
}

TEST(InventoryBuying, TwoQuickPurchasesAreEachCheckedAgainstTheCashLeft) {
  ShopsWorld s;
  s.open_inventory();
  const int first = gun_price(s, 1);
  const int second = gun_price(s, 2);
  // One short of both prices together: the first purchase leaves second - 1, so the next must be
  // refused by what is left. A check against the starting cash would let both through.
  s.set_cash(first + second - 1);
  s.press(kInv, "ShowGun1");
  s.press(kInv, "Buy");
  s.press(kInv, "ShowGun2");
  s.press(kInv, "Buy");
  EXPECT_EQ(s.cash(), second - 1);
  EXPECT_EQ(s.store().get_int("PlayerLock1", -1), 1);
  EXPECT_EQ(s.store().get_int("PlayerLock2", -1), 0);
  EXPECT_EQ(Constants::currentWeapon, 1);
  // The second message replaced the first and has its own three seconds.
  EXPECT_EQ(s.message(kInv), "Not Enough Money!");

  s.set_cash(first + second);
  // Locked again so gun 1 can be bought a second time, now with cash that covers both guns
  // exactly.
  s.store().set_int("PlayerLock1", 0);
  s.press(kInv, "ShowGun1");
  s.press(kInv, "Buy");
  s.press(kInv, "ShowGun2");
  s.press(kInv, "Buy");
  EXPECT_EQ(s.cash(), 0);
  EXPECT_EQ(s.store().get_int("PlayerLock1", -1), 1);
  EXPECT_EQ(s.store().get_int("PlayerLock2", -1), 1);
  EXPECT_EQ(Constants::currentWeapon, 2);
}

TEST(InventoryBuying, BuyOnAnOwnedGunOnlyRecordsTheSelectedPlayer) {
  ShopsWorld s;
  s.store().set_int("PlayerLock0", 1);
  s.store().set_int("PlayerLock4", 1);
  // More than enough cash, so an unchanged balance shows that nothing was charged rather than that
  // the gun was too dear.
  s.set_cash(100000);
  auto& inventory = s.open_inventory();
  inventory.ShowGun(4);
  // Called directly because the Buy button is hidden for an owned gun and could not be pressed.
  inventory.Buy();
  s.frames(1);
  EXPECT_EQ(s.store().get_int("SelectedPlayer", -1), 4);
  EXPECT_EQ(s.cash(), 100000);
  EXPECT_EQ(s.message(kInv), "");
}

TEST(InventoryBuying, MedikitsBoughtFromHereLeaveLessCashForTheGun) {
  ShopsWorld s;
  s.set_cash(4000);
  s.open_inventory();
  s.silence();
  s.press(kInv, "ShowMedikitPanel");
  EXPECT_TRUE(s.playing("buttonclick"));
  s.frames(1);
  ASSERT_TRUE(s.is_open(game::tags::MedikitMenu));
  EXPECT_FLOAT_EQ(s.world().time().time_scale, 0.0f);
  s.press(game::tags::MedikitMenu, "BuyMedikits1500");
  // The purchase in the shop updates the texts of the inventory beneath it: 4000 - 1500 = 2500.
  EXPECT_EQ(s.text(kInv, "TotalCash"), "2500");
  EXPECT_EQ(s.text(kInv, "totalMedikitsText"), "1");
  s.press(game::tags::MedikitMenu, "HideMedikitMenu");
  s.frames(1);
  EXPECT_FALSE(s.is_open(game::tags::MedikitMenu));
  EXPECT_FLOAT_EQ(s.world().time().time_scale, 1.0f);  // the menu clock runs again

  s.press(kInv, "ShowGun3");  // dearer than what is left
  ASSERT_GT(gun_price(s, 3), 2500);
  s.press(kInv, "Buy");
  EXPECT_EQ(s.cash(), 2500);
  EXPECT_EQ(s.message(kInv), "Not Enough Money!");
  s.press(kInv, "ShowGun2");
  // Asserted because the case needs an exact fit: the 2500 left pay for gun 2 and end at 0.
  ASSERT_EQ(gun_price(s, 2), 2500);
  s.press(kInv, "Buy");
  EXPECT_EQ(s.cash(), 0);
  EXPECT_EQ(s.store().get_int("PlayerLock2", -1), 1);
}

TEST(InventoryShops, GrenadesBoughtFromHereRefreshTheInventoryAndTheHideOperationsCloseTheShops) {
  ShopsWorld s;
  s.set_cash(5000);
  s.open_inventory();
  s.press(kInv, "ShowGrandesPanel");
  s.frames(1);
  s.press(game::tags::GranadeMenu, "BuyGranades2500");
  // The one grenade given on the first visit plus the one bought here; the price takes 5000 down
  // to 2500.
  EXPECT_EQ(s.text(kInv, "totalGranadesText"), "2");
  EXPECT_EQ(s.text(kInv, "TotalCash"), "2500");

  // Set to 0 so that a hide operation which restarted the clock would show below.
  s.world().time().time_scale = 0.0f;
  auto& inventory = *game::InventoryManager::Instance;
  inventory.HideGrandesPanel();
  s.frames(1);
  EXPECT_FALSE(s.is_open(game::tags::GranadeMenu));
  EXPECT_FLOAT_EQ(s.world().time().time_scale, 0.0f);  // these leave the clock alone
  inventory.ShowMedikitPanel();
  inventory.ShowMedikitPanel();  // a second press does not stack a second shop
  s.frames(1);
  EXPECT_EQ(s.world().find_all_with_tag(game::tags::MedikitMenu).size(), 1u);
  inventory.HideMedikitPanel();
  s.frames(1);
  EXPECT_FALSE(s.is_open(game::tags::MedikitMenu));
}

TEST(InventoryPlay, InStoryItHidesTheShowcaseAndLeavesForTheLevelSelection) {
  ShopsWorld s;
  Constants::sceneToLoad = 1;
  auto& inventory = s.open_inventory();
  eng::Object& guns = s.element(kInv, "Guns");
  s.press(kInv, "Play");
  inventory.Play();  // a second press in the same frame opens nothing more
  // Checked before the next frame: the showcase goes at once, while the panel itself is gone after
  // that frame.
  EXPECT_FALSE(guns.active_self());
  s.frames(1);
  EXPECT_FALSE(s.is_open(kInv));
  EXPECT_EQ(s.world().find_all_with_tag(game::tags::ModeMenu).size(), 1u);
  EXPECT_TRUE(s.g.log().contains(eng::LogLevel::info, "Weapon   0"));
  EXPECT_TRUE(s.g.scene_loader().requests().empty());
}

TEST(InventoryPlay, InSurvivalItLoadsTheGameplaySceneAndStaysUntilTheSceneChanges) {
  ShopsWorld s;
  Constants::sceneToLoad = 2;
  s.open_inventory();
  s.press(kInv, "Play");
  // The scene changes during the next frame, and until then the inventory stays open.
  EXPECT_TRUE(s.is_open(kInv));
  EXPECT_FALSE(s.is_open(game::tags::ModeMenu));
  ASSERT_EQ(s.g.scene_loader().requests(), std::vector<std::string>{"Gameplay"});
  s.frames(1);
  EXPECT_EQ(s.world().scene_name(), "Gameplay");
  EXPECT_FALSE(s.is_open(kInv));
}

TEST(InventoryPlay, WithNoModeChosenItOpensTheModeSelection) {
  ShopsWorld s;
  Constants::sceneToLoad = 0;
  s.open_inventory();
  s.press(kInv, "Play");
  s.frames(1);
  EXPECT_FALSE(s.is_open(kInv));
  EXPECT_NE(s.world().find("modeselections(Clone)"), nullptr);
  EXPECT_TRUE(s.g.scene_loader().requests().empty());
  EXPECT_TRUE(s.g.log().contains(eng::LogLevel::info, "Weapon   0"));
}

TEST(InventoryBack, AfterThreeTenthsOfASecondItReturnsToOneMainMenu) {
  ShopsWorld s;
  // Closed so that the main menu counted at the end is the one opened by the return.
  game::close_panel(s.world(), game::tags::MainMenu);
  s.open_inventory();
  s.silence();
  s.press(kInv, "BackToMenu");
  s.press(kInv, "BackToMenu");
  EXPECT_TRUE(s.playing("back"));
  // 0.25 s is before the 0.3 s delay ends, and the further 0.1 s is past it.
  s.seconds(0.25);
  EXPECT_TRUE(s.is_open(kInv));
  EXPECT_FALSE(s.is_open(game::tags::MainMenu));
  s.seconds(0.1);
  s.frames(1);
  EXPECT_FALSE(s.is_open(kInv));
  EXPECT_EQ(s.world().find_all_with_tag(game::tags::MainMenu).size(), 1u);
}

TEST(InventoryBack, AMessageShownDuringTheDelayDoesNotCancelTheReturn) {
  ShopsWorld s;
  s.open_inventory();
  s.press(kInv, "BackToMenu");
  s.press(kInv, "AddCashWatchVideo");  // stops the inventory's routines
  // 0.4 s is past the 0.3 s delay: the return still happens although the message came in between.
  s.seconds(0.4);
  EXPECT_FALSE(s.is_open(kInv));
}

TEST(InventoryWatchVideo, WithNoVideoReadyTheButtonSaysSoAndTheRewardAdds100) {
  ShopsWorld s;
  s.set_cash(250);
  auto& inventory = s.open_inventory();
  s.press(kInv, "AddCashWatchVideo");
  EXPECT_EQ(s.message(kInv), "No Ad avalible");
  EXPECT_EQ(s.cash(), 250);
  // The reward must build on the stored 300 and give 400; adding to the 250 loaded at opening
  // would give 350 and lose 50.
  s.set_cash(300);  // earned elsewhere since the inventory opened
  ASSERT_EQ(inventory.operations()->call(inventory, "RewardForWatchVideo", {}), eng::CallResult::ok);
  EXPECT_EQ(s.cash(), 400);
  EXPECT_EQ(s.text(kInv, "TotalCash"), "400");
}

eng::Image& bar(ShopsWorld& s, std::string_view name) {
  return testing_support::require(s.element(kInv, name).get_component<eng::Image>(),
                                  "an Image on " + std::string(name));
}

TEST(InventoryBars, GrowFromEmptyToTheGunsValuesOverOneSecondOfGameTime) {
  ShopsWorld s;
  s.open_inventory();
  s.press(kInv, "ShowGun9");
  s.frames(1);
  const game::GunCatalogueEntry& gun = *catalogue(s).gun(9);
  // One frame is about a sixtieth of the growth, so the bar is still under a tenth of the gun's
  // value.
  EXPECT_LT(bar(s, "damageBar").fill_amount(), gun.damage * 0.1f);
  s.seconds(0.5);
  // Half a second fills half of the gun's value; the 5 percent leaves room for the frame spent
  // before it.
  EXPECT_NEAR(bar(s, "damageBar").fill_amount(), gun.damage * 0.5f, gun.damage * 0.05f);
  EXPECT_NEAR(bar(s, "clipSizeBar").fill_amount(), gun.clip_size * 0.5f, gun.clip_size * 0.05f);
  s.world().time().time_scale = 0.0f;
  const float held = bar(s, "fireRateBar").fill_amount();
  s.seconds(1.0);
  EXPECT_FLOAT_EQ(bar(s, "fireRateBar").fill_amount(), held);
  s.world().time().time_scale = 1.0f;
  // With the half second before the stop this passes one full second, and the bars must end on the
  // gun's values and not grow beyond.
  s.seconds(1.0);
  EXPECT_FLOAT_EQ(bar(s, "damageBar").fill_amount(), gun.damage);
  EXPECT_FLOAT_EQ(bar(s, "fireRateBar").fill_amount(), gun.fire_rate);
  EXPECT_FLOAT_EQ(bar(s, "clipSizeBar").fill_amount(), gun.clip_size);
  EXPECT_FLOAT_EQ(bar(s, "reloadTimeBar").fill_amount(), gun.reload_time);
}

glm::vec2 centre(eng::Object& o) { return o.get_component<eng::RectLayout>()->rect().center(); }

TEST(InventoryHighlight, AfterAFifthOfASecondTheListSnapsToTheSelectedGunAndFramesIt) {
  ShopsWorld s;
  s.open_inventory();
  eng::Object& list = s.element(kInv, "GunList");
  s.press(kInv, "ShowGun7");
  eng::Object& thumbnail = s.element(kInv, "ShowGun7");
  // Taken after the press, so it shows that the list has not jumped yet 0.1 s later; the next wait
  // makes 0.25 s in all, past the fifth of a second.
  const glm::vec2 before = centre(thumbnail);
  s.seconds(0.1);
  EXPECT_EQ(centre(thumbnail), before);
  s.seconds(0.15);
  EXPECT_NEAR(centre(thumbnail).x, centre(list).x, 0.01f);
  EXPECT_NEAR(centre(s.element(kInv, "Highlighter")).x, centre(thumbnail).x, 0.01f);
  EXPECT_NEAR(centre(s.element(kInv, "Highlighter")).y, centre(thumbnail).y, 0.01f);
}

TEST(InventoryHighlight, APurchaseMovesNeitherTheListNorTheFrame) {
  ShopsWorld s;
  s.set_cash(100000);
  s.open_inventory();
  s.press(kInv, "ShowGun4");
  // The snap after ShowGun4 is over by now; otherwise it would undo the drag below and spoil the
  // comparison.
  s.seconds(0.3);
  s.element(kInv, "GunListContent").get_component<eng::RectLayout>()->position.x += 300.0f;  // dragged away
  const glm::vec2 content = centre(s.element(kInv, "GunListContent"));
  const glm::vec2 frame = centre(s.element(kInv, "Highlighter"));
  s.press(kInv, "Buy");
  // Long enough for a snap to happen if the purchase had started one.
  s.seconds(0.5);
  EXPECT_EQ(s.store().get_int("PlayerLock4", -1), 1);
  EXPECT_EQ(centre(s.element(kInv, "GunListContent")), content);
  EXPECT_EQ(centre(s.element(kInv, "Highlighter")), frame);
}

TEST(InventoryBuying, TheGunAndItsPriceAreSavedTogetherOrNotAtAll) {
  for (const bool saving : {true, false}) {
    SCOPED_TRACE(saving ? "saving" : "not saving");
    ShopsWorld s;
    auto& inventory = s.open_inventory();
    const int price = gun_price(s, 3);
    s.press(kInv, "ShowGun3");
    s.seconds(0.5);
    s.set_cash(price + 10);
    // Set after the cash has been stored, so that step still works and the purchase is what gets
    // refused.
    s.memory_store().refuse_saves(!saving);
    // Taken just before the press, as the text may differ from the stored cash; a failed purchase
    // must leave it as it was.
    const std::string cash_shown = s.text(kInv, "TotalCash");
    s.press(kInv, "Buy");
    if (saving) {
      EXPECT_TRUE(s.memory_store().saved_together({"TotalCash", "PlayerLock3"}));
      EXPECT_EQ(s.message(kInv), "Purchased!");
    } else {
      // A refused save takes back the whole purchase: the cash is at its old value, the gun locked
      // and still for sale.
      EXPECT_EQ(s.cash(), price + 10);
      EXPECT_EQ(s.store().get_int("PlayerLock3", -1), 0);
      EXPECT_EQ(s.text(kInv, "TotalCash"), cash_shown);
      EXPECT_TRUE(s.shown(kInv, "Buy"));
      EXPECT_TRUE(inventory.isBuy);
      EXPECT_EQ(s.message(kInv), "Saving Has Stopped!");
    }
  }
}

}  // namespace
}  // namespace shops_test
