// The medikit and grenade shops: the pack arithmetic, the messages in real time, the clock while
// a shop is open and after it closes, and what a purchase refreshes during play and in the menus.

#include <gtest/gtest.h>

#include <string>

#include "engine/log/log.h"
#include "shops_world.h"

namespace shops_test {
namespace {

// Picks which shop a test drives. names() turns it into that shop's panel path, tag, operations,
// store key and label, and buy() calls the matching operation, so one test body can cover both
// shops.
enum class Shop { medikit, granade };

// names() fills this by position, so a reordered or inserted field needs the same change in both
// of its return lists.
struct ShopNames {
  std::string_view path;
  std::string_view tag;
  const char* buy;        // the buy operation
  const char* hide;       // the close operation
  const char* count_key;  // the stored count
  const char* owned;      // the owned-count label
};

ShopNames names(Shop shop) {
  if (shop == Shop::medikit) {
    return {game::menus::MedikitPanel, game::tags::MedikitMenu, "BuyMedikits",
            "HideMedikitMenu",         "TotalMedikits",         "medikitsTotal"};
  }
  return {game::menus::GranadePanel, game::tags::GranadeMenu, "BuyGranades",
          "HideGranadeMenu",         "TotalGranades",         "granadesTotal"};
}

// Calls a shop's buy operation as its pack button would, with any amount.
void buy(ShopsWorld& s, Shop shop, int money) {
  // An ASSERT in this helper returns only from the helper. The calling test carries on, and its
  // own checks still run after the recorded failure.
  eng::Object* panel = s.world().find_with_tag(names(shop).tag);
  ASSERT_NE(panel, nullptr);
  // The shop script is found by the operation it offers, not by its type, which lets the same loop
  // serve both shops.
  for (const auto& c : panel->components()) {
    if (const eng::OperationTable* ops = c->operations(); ops && ops->contains(names(shop).buy)) {
      ASSERT_EQ(ops->call(*c, names(shop).buy, money), eng::CallResult::ok);
      return;
    }
  }
  FAIL() << "no shop script";
}

// The shop opens with 4 items already owned, so added is the difference from 4. The refused cases
// expect 0 added and unchanged cash.
struct PurchaseCase {
  Shop shop;
  int cash;
  int money;
  int cash_after;
  int added;
  const char* message;  // empty: none shown
};

// The cases pin each price to its pack: medikits cost 1500, 2500 and 3000 for 1, 2 and 3; grenades
// cost 2500, 4000 and 5000 for 1, 2 and 3. Cash equal to the price is enough, and one less is
// refused.
TEST(ShopPurchases, TheStoredCashPaysForThePackOfThatPrice) {
  const PurchaseCase cases[] = {
      {Shop::medikit, 1500, 1500, 0, 1, "Payment Successfull"},
      {Shop::medikit, 1499, 1500, 1499, 0, "Not Enough Cash"},
      {Shop::medikit, 9000, 2500, 6500, 2, "Payment Successfull"},
      {Shop::medikit, 3000, 3000, 0, 3, "Payment Successfull"},
      {Shop::medikit, 2999, 3000, 2999, 0, "Not Enough Cash"},
      {Shop::granade, 2499, 2500, 2499, 0, "Not Enough Cash"},
      {Shop::granade, 2500, 2500, 0, 1, "Payment Successfull"},
      {Shop::granade, 4100, 4000, 100, 2, "Payment Successfull"},
      {Shop::granade, 5000, 5000, 0, 3, "Payment Successfull"},
      {Shop::granade, 0, 5000, 0, 0, "Not Enough Cash"},
      // Amounts no pack costs buy nothing, whatever the cash.
      {Shop::medikit, 9000, 1000, 9000, 0, ""},
      {Shop::medikit, 9000, -3000, 9000, 0, ""},
      {Shop::granade, 9000, 1500, 9000, 0, ""},
      {Shop::granade, 0, -2500, 0, 0, ""},
  };
  for (const PurchaseCase& c : cases) {
    const ShopNames n = names(c.shop);
    SCOPED_TRACE(std::string(n.buy) + " " + std::to_string(c.money) + " with " + std::to_string(c.cash));
    // A new world for each case, so no cash, count or message carries over from the one before.
    ShopsWorld s;
    s.set_cash(c.cash);
    s.store().set_int(n.count_key, 4);
    s.open(n.path);
    // Clears the sounds heard so far, so a buttonclick found below comes from the purchase.
    s.silence();
    buy(s, c.shop, c.money);
    EXPECT_EQ(s.cash(), c.cash_after);
    // The default of -1 tells a missing key apart from a stored count.
    EXPECT_EQ(s.store().get_int(n.count_key, -1), 4 + c.added);
    EXPECT_EQ(s.text(n.tag, "cashText"), std::to_string(c.cash_after));
    EXPECT_EQ(s.text(n.tag, n.owned), std::to_string(4 + c.added));
    EXPECT_EQ(s.message(n.tag), c.message);
    EXPECT_EQ(s.playing("buttonclick"), c.added > 0);
    EXPECT_TRUE(s.is_open(n.tag));  // a refused purchase leaves the shop open too
  }
}

// These amounts give the player no message, so the log is the only place where the wrong amount
// shows up.
TEST(ShopPurchases, AnAmountNoPackCostsIsLogged) {
  ShopsWorld s;
  s.open_medikit_shop().BuyMedikits(1000);
  s.open_granade_shop().BuyGranades(-1);
  EXPECT_TRUE(s.g.log().contains(eng::LogLevel::error, "No medikit pack costs 1000"));
  EXPECT_TRUE(s.g.log().contains(eng::LogLevel::error, "No grenade pack costs -1"));
}

TEST(ShopPurchases, TwoQuickPurchasesAreEachCheckedAndTheSecondMessageReplacesTheFirst) {
  for (Shop shop : {Shop::medikit, Shop::granade}) {
    const ShopNames n = names(shop);
    SCOPED_TRACE(n.buy);
    ShopsWorld s;
    s.set_cash(6000);
    s.store().set_int(n.count_key, 0);
    s.open(n.path);
    // The dearest pack of each shop. 6000 covers two medikit packs at 3000, but only one grenade
    // pack at 5000.
    const int dear = shop == Shop::medikit ? 3000 : 5000;
    buy(s, shop, dear);
    s.seconds(1.0);
    buy(s, shop, dear);  // 3000 left: the medikit pack is bought again, the grenade one is not
    if (shop == Shop::medikit) {
      EXPECT_EQ(s.cash(), 0);
      EXPECT_EQ(s.store().get_int(n.count_key, -1), 6);
      EXPECT_EQ(s.message(n.tag), "Payment Successfull");
      s.seconds(1.0);  // 2 s after the first message, 1 s after the second
      // The first message alone would have ended at 1.5 s. The second began at 1 s and so lasts
      // until 2.5 s: still shown at 2 s, gone at 2.6 s.
      EXPECT_EQ(s.message(n.tag), "Payment Successfull");
      s.seconds(0.6);
      EXPECT_EQ(s.message(n.tag), "");
    } else {
      EXPECT_EQ(s.cash(), 1000);
      EXPECT_EQ(s.store().get_int(n.count_key, -1), 3);
      EXPECT_EQ(s.message(n.tag), "Not Enough Cash");
      // A refusal stays up for 2 s, longer than the 1.5 s of a success. It is checked at 1.9 s and
      // again at 2.1 s.
      s.seconds(1.9);
      EXPECT_EQ(s.message(n.tag), "Not Enough Cash");
      s.seconds(0.2);
      EXPECT_EQ(s.message(n.tag), "");
    }
    EXPECT_EQ(s.text(n.tag, "cashText"), std::to_string(s.cash()));
    EXPECT_EQ(s.text(n.tag, n.owned), std::to_string(s.store().get_int(n.count_key, -1)));
  }
}

TEST(ShopMessages, RunTheirCourseInRealTimeWhileTheGameStandsStill) {
  ShopsWorld s;
  s.set_cash(1500);
  s.open_medikit_shop();
  // With the clock at zero, the messages below can only end if they are timed in real time.
  ASSERT_FLOAT_EQ(s.world().time().time_scale, 0.0f);
  s.press(game::tags::MedikitMenu, "BuyMedikits1500");
  s.seconds(1.4);
  EXPECT_EQ(s.message(game::tags::MedikitMenu), "Payment Successfull");
  s.seconds(0.2);
  EXPECT_EQ(s.message(game::tags::MedikitMenu), "");

  s.press(game::tags::MedikitMenu, "BuyMedikits1500");  // nothing left
  s.seconds(1.9);
  EXPECT_EQ(s.message(game::tags::MedikitMenu), "Not Enough Cash");
  s.seconds(0.2);
  EXPECT_EQ(s.message(game::tags::MedikitMenu), "");
}

TEST(ShopMessages, ACallbackRunsWhenTheMessageEnds) {
  ShopsWorld s;
  auto& shop = s.open_granade_shop();
  int calls = 0;
  shop.start_routine(shop.ShowDialogue("Hello", 0.5f, [&calls] { ++calls; }));
  // The text is there as soon as the routine starts, before any frame has run.
  EXPECT_EQ(s.message(game::tags::GranadeMenu), "Hello");
  s.seconds(0.4);
  EXPECT_EQ(calls, 0);
  s.seconds(0.2);
  // The count must be exactly 1: the callback runs once, at the end of the 0.5 s, and not when the
  // message appears.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(s.message(game::tags::GranadeMenu), "");
}

struct ClockCase {
  Shop shop;
  bool under_pause_menu;
  float after_closing;
};

// Closing a shop may restart the clock only when nothing else holds it. With the pause menu
// underneath, the clock stays at 0 and that menu is still open afterwards.
TEST(ShopClock, StandsStillWhileOpenAndRunsAgainOnClosingUnlessThePauseMenuIsUnderneath) {
  const ClockCase cases[] = {{Shop::medikit, false, 1.0f},
                             {Shop::medikit, true, 0.0f},
                             {Shop::granade, false, 1.0f},
                             {Shop::granade, true, 0.0f}};
  for (const ClockCase& c : cases) {
    const ShopNames n = names(c.shop);
    SCOPED_TRACE(std::string(n.hide) + (c.under_pause_menu ? " under the pause menu" : " from the HUD"));
    ShopsWorld s;
    s.add_hud(!c.under_pause_menu);  // the pause menu hides the HUD
    if (c.under_pause_menu) s.add_pause_menu();
    // Set to 1 explicitly, so the 0 seen after opening is the shop's doing.
    s.world().time().time_scale = 1.0f;
    s.open(n.path);
    EXPECT_FLOAT_EQ(s.world().time().time_scale, 0.0f);
    s.seconds(1.0);
    EXPECT_FLOAT_EQ(s.world().time().time_scale, 0.0f);
    s.silence();
    s.press(n.tag, n.hide);
    EXPECT_FLOAT_EQ(s.world().time().time_scale, c.after_closing);
    EXPECT_TRUE(s.playing("back"));
    // The clock and the sound are checked straight after the press; the panel is given a frame to
    // disappear.
    s.frames(1);
    EXPECT_FALSE(s.is_open(n.tag));
    EXPECT_EQ(s.is_open(game::tags::PausedMenu), c.under_pause_menu);
  }
}

TEST(ShopRefresh, DuringPlayThePurchaseRefreshesTheHudShownOrHiddenAndNotTheInventory) {
  for (bool hud_shown : {true, false}) {
    SCOPED_TRACE(hud_shown ? "HUD shown" : "HUD hidden");
    ShopsWorld s;
    s.set_cash(20000);
    s.store().set_int("TotalMedikits", 0);
    s.store().set_int("TotalGranades", 1);
    // The inventory opens with 0 medikits and 1 grenade, and those same labels are expected at the
    // very end.
    s.open_inventory();  // left open behind the HUD: only the HUD is refreshed during play
    game::HudMenuListener& hud = s.add_hud(hud_shown);
    ASSERT_EQ(game::HudMenuListener::Instance.get(), &hud);
    EXPECT_FALSE(hud.useMedikitBtn->active_self());  // none owned: the buy button shows
    EXPECT_EQ(hud.granadesLeftText->text, "1");

    s.open(game::menus::MedikitPanel);
    s.store().set_int("TotalGranades", 7);  // changed behind the HUD: a medikit purchase leaves it be
    s.press(game::tags::MedikitMenu, "BuyMedikits2500");
    // The HUD is updated within the press, with no frame in between: 0 + 2 medikits, then 2 + 3 =
    // 5 after the next pack.
    EXPECT_EQ(hud.medikitsLeftText->text, "2");
    EXPECT_TRUE(hud.useMedikitBtn->active_self());
    EXPECT_FALSE(hud.buyMedikitBtn->active_self());
    s.press(game::tags::MedikitMenu, "BuyMedikits3000");
    EXPECT_EQ(hud.medikitsLeftText->text, "5");
    EXPECT_EQ(hud.granadesLeftText->text, "1");
    s.set_cash(0);
    // The stored 9 is written without telling the HUD. If the refused purchase refreshed anything,
    // the label would jump from 5 to 9.
    s.store().set_int("TotalMedikits", 9);
    s.press(game::tags::MedikitMenu, "BuyMedikits1500");  // refused: nothing to refresh
    EXPECT_EQ(hud.medikitsLeftText->text, "5");

    s.set_cash(20000);
    s.press(game::tags::MedikitMenu, "HideMedikitMenu");
    s.frames(1);
    s.open(game::menus::GranadePanel);
    s.press(game::tags::GranadeMenu, "BuyGranades4000");
    // 7 stored grenades plus the 2 bought. The medikit label stays at 5 although 9 are stored,
    // because a grenade purchase refreshes only the grenade count.
    EXPECT_EQ(hud.granadesLeftText->text, "9");
    EXPECT_EQ(hud.medikitsLeftText->text, "5");
    EXPECT_EQ(s.text(game::tags::InventoryMenu, "totalMedikitsText"), "0");
    EXPECT_EQ(s.text(game::tags::InventoryMenu, "totalGranadesText"), "1");
  }
}

TEST(ShopRefresh, InTheMenusThePurchaseRefreshesTheInventorysLabels) {
  ShopsWorld s;
  s.set_cash(9000);
  s.open_inventory();
  // Stored after the inventory opened, so its labels can only show these counts if the purchase
  // refreshes them: 2 + 3 = 5 medikits, and later 1 + 3 = 4 grenades.
  s.store().set_int("TotalMedikits", 2);
  s.store().set_int("TotalGranades", 1);
  s.open(game::menus::MedikitPanel);
  s.press(game::tags::MedikitMenu, "BuyMedikits3000");
  EXPECT_EQ(s.text(game::tags::InventoryMenu, "TotalCash"), "6000");
  EXPECT_EQ(s.text(game::tags::InventoryMenu, "totalMedikitsText"), "5");
  s.press(game::tags::MedikitMenu, "HideMedikitMenu");
  s.frames(1);
  s.open(game::menus::GranadePanel);
  s.press(game::tags::GranadeMenu, "BuyGranades5000");
  EXPECT_EQ(s.text(game::tags::InventoryMenu, "TotalCash"), "1000");
  EXPECT_EQ(s.text(game::tags::InventoryMenu, "totalGranadesText"), "4");
  // The manager's own cash figure has to follow as well as its label: 9000 - 3000 - 5000 = 1000.
  EXPECT_FLOAT_EQ(game::InventoryManager::Instance->_TotalCash, 1000.0f);
}

// Both places a purchase would refresh are absent here; the cash, the count and the message must
// come out the same without them.
TEST(ShopRefresh, WithNeitherHudNorInventoryAPurchaseStillCounts) {
  ShopsWorld s;
  s.set_cash(5000);
  s.open(game::menus::GranadePanel);
  s.press(game::tags::GranadeMenu, "BuyGranades5000");
  EXPECT_EQ(s.cash(), 0);
  EXPECT_EQ(s.store().get_int("TotalGranades", -1), 3);
  EXPECT_EQ(s.message(game::tags::GranadeMenu), "Payment Successfull");
}

// The stored count and the kit's weapon each hold a number of grenades, and a purchase has to
// raise both. Both start at 2 here and must reach 5.
TEST(GranadeShop, DuringPlayAPurchaseArmsTheKitsGrenadeWeaponAsWell) {
  for (bool paused : {false, true}) {
    SCOPED_TRACE(paused ? "under the pause menu" : "from the HUD");
    ShopsWorld s;
    s.set_cash(5000);
    s.store().set_int("TotalGranades", 2);
    s.add_hud(!paused);
    kit::WeaponList& weapons = s.add_player_view(2);
    if (paused) {
      s.add_pause_menu();
      // The shop still has to find the weapon list although the object above it is inactive.
      weapons.object().parent()->set_active(false);  // the player's view is hidden with the HUD
    }
    auto& shop = s.open_granade_shop();
    EXPECT_EQ(shop.weaponListComponent.get(), &weapons);
    EXPECT_EQ(shop.grenadeWeaponComponent.get(), weapons.weapon(kit::WeaponList::kGrenade));
    EXPECT_EQ(shop.weaponObj.get(), weapons.weapon_object(kit::WeaponList::kGrenade));
    s.press(game::tags::GranadeMenu, "BuyGranades5000");
    EXPECT_EQ(weapons.grenade_count(), 5);
    EXPECT_EQ(s.store().get_int("TotalGranades", -1), 5);
    // The first pack took all 5000, so no cash is left for this one.
    s.press(game::tags::GranadeMenu, "BuyGranades2500");  // refused: the kit's count stays too
    EXPECT_EQ(weapons.grenade_count(), 5);
  }
}

TEST(GranadeShop, InTheMenusTheGrenadesGoToThePlayerTheContentNames) {
  ShopsWorld s;
  s.set_cash(4000);
  kit::WeaponList& weapons = s.add_player_view(0);
  eng::Object& player = s.world().create("MenuPlayer");
  player.add_component<kit::PlayerStatus>().weapon_root = weapons.object();
  auto& shop = s.open_granade_shop();
  // Without a HUD the camera is not consulted: only the named player counts.
  EXPECT_EQ(shop.grenadeWeaponComponent.get(), nullptr);
  // The link to the weapon is looked up in start(), so naming the player afterwards needs a second
  // start() before the shop can see the weapon.
  shop.playerObjRef = &player;
  shop.start();
  ASSERT_EQ(shop.grenadeWeaponComponent.get(), weapons.weapon(kit::WeaponList::kGrenade));
  shop.BuyGranades(4000);
  // The kit began with 0 grenades, and the 4000 pack holds 2.
  EXPECT_EQ(weapons.grenade_count(), 2);
}

}  // namespace
}  // namespace shops_test

namespace shops_test {
namespace {

TEST(GranadeShop, InARealStoryLevelThePurchaseReachesTheKitAndTheHud) {
  ShopsWorld s;
  game::Constants::sceneToLoad = 1;
  game::Constants::selectedLevel = 1;
  s.world().load_scene_now(1);
  // Lets the loaded scene run two frames before the HUD and the player are looked up.
  s.frames(2);
  ASSERT_NE(game::playing_hud(), nullptr);
  auto* player = s.world().find_with_tag("Player");
  ASSERT_NE(player, nullptr);
  kit::WeaponList* weapons = player->get_component<kit::PlayerStatus>()->weapon_root->get_component<kit::WeaponList>();
  ASSERT_NE(weapons, nullptr);
  // The level decides how many grenades the kit starts with, so the test compares against this
  // count and not a fixed one.
  const int before = weapons->grenade_count();
  s.set_cash(5000);
  // The store is set to 0 while the kit keeps its own count. The purchase must add 3 to each, and
  // the HUD shows the stored 3, not the kit's total.
  s.store().set_int("TotalGranades", 0);
  s.open(game::menus::GranadePanel);
  s.press(game::tags::GranadeMenu, "BuyGranades5000");
  EXPECT_EQ(weapons->grenade_count(), before + 3);
  EXPECT_EQ(s.store().get_int("TotalGranades", -1), 3);
  EXPECT_EQ(game::playing_hud()->granadesLeftText->text, "3");
  s.press(game::tags::GranadeMenu, "HideGranadeMenu");
  EXPECT_FLOAT_EQ(s.world().time().time_scale, 1.0f);
}

TEST(ShopPurchases, ThePackAndItsPriceAreSavedTogether) {
  for (Shop shop : {Shop::medikit, Shop::granade}) {
    const ShopNames n = names(shop);
    SCOPED_TRACE(n.buy);
    ShopsWorld s;
    s.set_cash(9000);
    s.open(n.path);
    // Comes to 3000 for medikits and 5000 for grenades, the dearest pack of each, both covered by
    // the 9000.
    buy(s, shop, 5000 - (shop == Shop::medikit ? 2000 : 0));
    // Cash and count have to be written in the same save, so that an interruption can't keep the
    // one without the other.
    EXPECT_TRUE(s.memory_store().saved_together({"TotalCash", n.count_key}));
  }
}

// A refused save must leave the cash, the count and both labels as they were, and the player is
// told why. 2500 is a valid price in both shops, so the only obstacle is the save.
TEST(ShopPurchases, APurchaseThatCannotBeSavedTakesNothingAndSaysSavingHasStopped) {
  for (Shop shop : {Shop::medikit, Shop::granade}) {
    const ShopNames n = names(shop);
    SCOPED_TRACE(n.buy);
    ShopsWorld s;
    s.set_cash(9000);
    s.store().set_int(n.count_key, 4);
    s.open(n.path);
    s.memory_store().refuse_saves(true);
    buy(s, shop, 2500);
    EXPECT_EQ(s.cash(), 9000);
    EXPECT_EQ(s.store().get_int(n.count_key, -1), 4);
    EXPECT_EQ(s.text(n.tag, "cashText"), "9000");
    EXPECT_EQ(s.text(n.tag, n.owned), "4");
    EXPECT_EQ(s.message(n.tag), "Saving Has Stopped");

    s.memory_store().refuse_saves(false);  // once saving works again, the same button buys
    // Gives the refusal message time to pass before the button is tried again.
    s.seconds(2.5);
    buy(s, shop, 2500);
    // 9000 - 2500: only the second attempt was paid for.
    EXPECT_EQ(s.cash(), 6500);
    EXPECT_EQ(s.message(n.tag), "Payment Successfull");
  }
}

}  // namespace
}  // namespace shops_test
