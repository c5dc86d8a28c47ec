/*
 * Checks that the build's front-end settings load with the expected store, reward and quality
 * values, and that a damaged copy is refused with a message naming the file and the field. The
 * damaged copies come from one helper, which applies a change to the JSON, writes the result and
 * returns the loader's complaint. The table of bad cases runs through that helper, and an
 * unchanged copy goes through it last to show that the refusals come from the changes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "content/data/data_file.h"
#include "content/data/game_config.h"
#include "content/frontend/frontend_config.h"
#include "support/bad_data_file.h"

namespace {

// The message a front-end file with one change is refused with; empty when it is accepted.
std::string refusal(const std::function<void(nlohmann::json&)>& change) {
  const testing_support::BadDataFile file("frontend.json");
  const std::filesystem::path copy = file.write(change);
  return testing_support::refusal_of([&] { content::read_frontend_config(copy, "assets/frontend.json"); });
}

TEST(FrontEndConfig, TheShippedFileHasPlaceholderAddressesDaysAndThreePresets) {
  content::FrontEndConfig config = content::load_frontend_config(content::default_assets_dir());
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(config.store_listing_url.rfind("https://korvalent.example/", 0), 0u);
  EXPECT_EQ(config.privacy_policy_url.rfind("https://korvalent.example/", 0), 0u);
  EXPECT_FALSE(config.more_games.empty());
  ASSERT_EQ(config.rewards.days.size(), 7u);
  EXPECT_EQ(config.rewards.days[0].unit, "Cash");
  EXPECT_EQ(config.rewards.days[0].reward, 100);
  EXPECT_EQ(config.rewards.claim_interval, std::chrono::hours(24));
  EXPECT_GE(config.quality_presets.size(), 3u);
}

TEST(FrontEndConfig, ABadFieldIsRefusedNamingTheFileAndTheField) {
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> change;
    const char* field;
  };
  // Several edits lean on the shipped values: a reset of 24 hours is refused because it is no
  // longer than the 24-hour claim wait, and default 3 is out of range only while there are three
  // presets, counted from 0.
  const Case cases[] = {
      {"store page not http", [](auto& d) { d["store_listing_url"] = "file:///etc/passwd"; }, "store_listing_url"},
      {"privacy page a script", [](auto& d) { d["privacy_policy_url"] = "javascript:alert(1)"; }, "privacy_policy_url"},
      {"more-games address", [](auto& d) { d["more_games"][1]["url"] = "korvalent.example"; }, "more_games[1].url"},
      {"missing days", [](auto& d) { d["daily_rewards"].erase("days"); }, "daily_rewards.days"},
      {"zero amount", [](auto& d) { d["daily_rewards"]["days"][2]["amount"] = 0; }, "daily_rewards.days[2].amount"},
      {"reset before the wait", [](auto& d) { d["daily_rewards"]["streak_reset_hours"] = 24; },
       "daily_rewards.streak_reset_hours"},
      {"two presets", [](auto& d) { d["quality"]["presets"].erase(0); }, "quality.presets"},
      {"default beyond presets", [](auto& d) { d["quality"]["default"] = 3; }, "quality.default"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string message = refusal(c.change);
    EXPECT_NE(message.find("assets/frontend.json"), std::string::npos) << message;
    // The quotes on both sides make the whole path match, so a longer path that merely contains it
    // does not pass.
    EXPECT_NE(message.find(std::string("\"") + c.field + "\""), std::string::npos) << message;
  }
  EXPECT_EQ(refusal([](auto&) {}), "");
}

}  // namespace
