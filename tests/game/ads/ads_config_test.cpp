/*
 * Checks that the ad configuration loads from its JSON file, that bad values are refused with a
 * message naming the field, and that the loaded values reach the objects in a scene. The refusal
 * tests start from the shipped document, change one entry in memory, write it to a separate folder
 * and read back the loader's error. The scene tests then build worlds with and without ad networks
 * and look at what the ad objects received.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ad_world.h"
#include "content/ads/ads_config.h"
#include "content/data/data_file.h"
#include "content/data/game_config.h"
#include "support/bad_data_file.h"

namespace {

std::filesystem::path build_assets() { return content::default_assets_dir(); }

// A copy of the build's ads.json with one change, in a folder of its own.
class AdsConfigFile : public ::testing::Test {
 protected:
  // Writes the edited json_ over the copy, loads from that folder and returns the refusal's text.
  // Edits to json_ have no effect on the file until this is called.
  std::string load_error() {
    file_.write([&](nlohmann::json& doc) { doc = json_; });
    return testing_support::refusal_of([&] { content::load_ads_config(file_.folder()); });
  }

  testing_support::BadDataFile file_{"ads.json"};
  // Must stay below file_, since it is initialised from the document file_ provides.
  nlohmann::json json_ = file_.shipped();
};

TEST(AdsConfig, TheBuildsFileHoldsEveryIdAValidKeyAndTheDesktopSettings) {
  const content::AdsConfig config = content::load_ads_config(build_assets());
  EXPECT_FALSE(config.banner_id.empty());
  EXPECT_FALSE(config.interstitial_id.empty());
  EXPECT_FALSE(config.rewarded_video_id.empty());
  EXPECT_FALSE(config.video_game_id.empty());
  EXPECT_FALSE(config.mediation_publisher_id.empty());
  EXPECT_TRUE(content::is_exchange_sdk_key(config.exchange_sdk_key));
  EXPECT_EQ(config.medium_native.width, 280);
  EXPECT_EQ(config.medium_native.height, 132);
  EXPECT_GE(config.desktop.fill_rate, 0.0f);
  EXPECT_LE(config.desktop.fill_rate, 1.0f);
  EXPECT_EQ(config.rewarded_cash, 100);
}

TEST(AdsConfig, KeyForm) {
  // The form is 86 characters from a limited set. 43 + 43 with underscores passes; 85 and 87 fail
  // on length, while 85 plus a plus sign has the right length and fails on the character.
  EXPECT_TRUE(content::is_exchange_sdk_key(std::string(43, 'a') + std::string(43, '_')));
  EXPECT_FALSE(content::is_exchange_sdk_key(std::string(85, 'a')));
  EXPECT_FALSE(content::is_exchange_sdk_key(std::string(87, 'a')));
  EXPECT_FALSE(content::is_exchange_sdk_key(std::string(85, 'a') + "+"));
  EXPECT_FALSE(content::is_exchange_sdk_key(""));
}

TEST_F(AdsConfigFile, ABadKeyIsRefusedWithoutShowingIt) {
  // 6 + 79 + 1 gives 86 characters, so the length is right and the exclamation mark alone causes
  // the refusal. The recognisable start makes it easy to see whether the key leaked into the
  // message.
  const std::string key = "Secret" + std::string(79, 'x') + "!";
  json_["exchange_network"]["sdk_key"] = key;
  const std::string error = load_error();
  EXPECT_NE(error.find("exchange_network.sdk_key"), std::string::npos) << error;
  EXPECT_EQ(error.find("Secret"), std::string::npos) << error;
}

TEST_F(AdsConfigFile, OutOfRangeDesktopSettingsAreRefused) {
  // The upper limit is 1, as the check of the shipped file above also expects.
  json_["desktop"]["fill_rate"] = 1.5;
  EXPECT_NE(load_error().find("desktop.fill_rate"), std::string::npos);
}

TEST_F(AdsConfigFile, ANegativeRewardedCashIsRefused) {
  json_["rewarded_cash"] = -5;
  EXPECT_NE(load_error().find("rewarded_cash"), std::string::npos);
}

TEST_F(AdsConfigFile, AMissingIdIsRefused) {
  // The entry is removed altogether, not left empty, and the error still gives its full path.
  json_["video_network"].erase("game_id");
  EXPECT_NE(load_error().find("video_network.game_id"), std::string::npos);
}

TEST(AdObjects, ThePlacementScriptGetsTheConfigurationAndDesktopNetworksAreNotForcedOverFakes) {
  ads_test::AdWorld w;
  w.start();
  auto* placement = w.world().find_component<game::adInitialize>();
  ASSERT_NE(placement, nullptr);
  EXPECT_EQ(placement->BannerId, "banner-unit");
  EXPECT_EQ(placement->ExchangeNetwork_sdk_Key, std::string(86, 'k'));
  EXPECT_EQ(placement->largeheight, 250);
  EXPECT_EQ(placement->largeNativePosition, platform::AdAnchor::top_right);
  EXPECT_EQ(placement->object().name(), "adInitialize");
  EXPECT_EQ(game::AdsManager::Instance->object().name(), "AdsManager");
  EXPECT_EQ(platform::ad_networks(w.world())->controls, nullptr);  // still the fakes
}

TEST(AdObjects, ContentChoosesNoAdNetworksOfItsOwn) {
  // The app chooses the backends; a scene's ad objects run on whatever networks it handed in,
  // and on none at all without making any up.
  game::reset_ads_for_tests();
  // This world is built by hand because AdWorld would install the fakes. The resets before and
  // after are therefore done here as well.
  eng::World world(std::make_shared<eng::Log>());
  world.scenes().add("Ads", [](eng::World& w) { content::add_ad_objects(w, ads_test::test_config()); });
  world.load_scene_now(0);
  world.run_frames(3, 1.0 / 60.0);
  EXPECT_EQ(platform::ad_networks(world), nullptr);
  EXPECT_EQ(world.find("AdNetworks"), nullptr);
  EXPECT_NE(world.find("AdsManager"), nullptr);
  game::reset_ads_for_tests();
}

}  // namespace
