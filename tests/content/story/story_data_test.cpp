/*
 * Holds the story data to its promises at three stages: what loads from the real assets folder,
 * what the table answers once installed in a world, and what the loader says about a spoilt file.
 * The first two stages start from real_story(), which loads the data anew on each call, so these
 * tests share no state. The last stage edits a copy of story.json through a function given per
 * case, loads the copy and searches the refusal text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "content/data/data_file.h"
#include "content/data/game_config.h"
#include "content/story/story_data.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "game/core/game_services.h"
#include "game/story/story_table.h"
#include "support/bad_data_file.h"

namespace {

namespace fs = std::filesystem;

content::StoryData real_story() { return content::load_story_data(content::default_assets_dir()); }

TEST(StoryData, TheStoryHasTwentyLevelsWithRisingBonusesAndOneEnergyEach) {
  const content::StoryData story = real_story();
  // Stops the test here on a wrong count, since the loop below indexes levels[0] to levels[19].
  ASSERT_EQ(story.levels.size(), 20u);
  // Entry i belongs to level i + 1. Levels 13 to 15 all pay 2000, so the bonuses never fall but do
  // not rise at every step.
  const int bonuses[] = {700,  900,  1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700,
                         1800, 1900, 2000, 2000, 2000, 2200, 2400, 2600, 2800, 3000};
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(story.levels[i].number, i + 1);
    EXPECT_EQ(story.levels[i].bonus, bonuses[i]) << "level " << i + 1;
    EXPECT_EQ(story.levels[i].energy_cost, 1) << "level " << i + 1;
    EXPECT_FALSE(story.levels[i].briefing.empty());
  }
  EXPECT_EQ(story.chapter_descriptions.size(), 4u);
  EXPECT_EQ(story.mode_descriptions.size(), 3u);
}

TEST(StoryData, BriefingsKeepTheirExactText) {
  const content::StoryData story = real_story();
  EXPECT_EQ(story.levels[0].briefing, "Hi commander! Terrorist enter in the site. go get all enemy personnel.");
  EXPECT_EQ(story.levels[9].briefing,
            "Commander you did splendid job! Now there is task of getting into enemy\u2019s military base. But make "
            "sure no one left behind.");
  // The comparison is exact: the curly apostrophe, the double space and the missing space after
  // "havens." all count.
  EXPECT_EQ(story.levels[19].briefing,
            "Well done commander!  Mission of thrashing! No mercy! Eliminate every single enemy\u2019s soldier and "
            "abolish their havens.Your mission is to save hostages.");
  // substr counts bytes, so each length must equal that of its literal: 40 here, and 55 below,
  // which ends mid-word.
  EXPECT_EQ(story.mode_descriptions[2].substr(0, 40), "Supply yourself with a huge real arsenal");
  EXPECT_EQ(story.chapter_descriptions[0].substr(0, 55), "You are hired by a private military organization. Previ");
}

TEST(StoryData, TheInstalledTableAnswersForTheStorysLevelsOnly) {
  eng::World world(std::make_shared<eng::Log>());
  content::install_story_data(world, real_story());
  const game::StoryTable* table = game::story_table(world);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->level_count(), 20);
  // The table is asked by level number from 1, while story.levels is indexed from 0.
  EXPECT_EQ(table->bonus(1), 700);
  EXPECT_EQ(table->bonus(20), 3000);
  EXPECT_EQ(table->energy_cost(7), 1);
  EXPECT_EQ(table->briefing(1), real_story().levels[0].briefing);
  for (int outside : {0, -1, 21}) {
    EXPECT_EQ(table->bonus(outside), 0);
    EXPECT_EQ(table->energy_cost(outside), 0);
    EXPECT_EQ(table->briefing(outside), "");
    EXPECT_FALSE(table->has_level(outside));
  }
}

class BadStoryFile : public ::testing::Test {
 protected:
  std::string error_after(const std::function<void(nlohmann::json&)>& spoil) {
    // The copy is read from its own path but reported under the name passed beside it, which the
    // refusal must carry.
    const fs::path copy = file_.write(spoil);
    return testing_support::refusal_of([&] { content::load_story_file(copy, "assets/story.json"); });
  }

  testing_support::BadDataFile file_{"story.json"};
};

TEST_F(BadStoryFile, IsRefusedNamingTheFileAndTheField) {
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> spoil;
    const char* field;
  };
  // Swapping entries 2 and 3 puts number 4 where 3 belongs, so the first field at fault is
  // levels[2].number.
  const Case cases[] = {
      {"a level short", [](nlohmann::json& d) { d["levels"].erase(19); }, "field \"levels\""},
      {"levels out of order", [](nlohmann::json& d) { std::swap(d["levels"][2], d["levels"][3]); },
       "field \"levels[2].number\""},
      {"a negative bonus", [](nlohmann::json& d) { d["levels"][4]["bonus"] = -5; }, "field \"levels[4].bonus\""},
      {"a bonus as text", [](nlohmann::json& d) { d["levels"][4]["bonus"] = "lots"; }, "field \"levels[4].bonus\""},
      {"no energy cost", [](nlohmann::json& d) { d["levels"][8].erase("energy_cost"); },
       "field \"levels[8].energy_cost\""},
      {"an empty briefing", [](nlohmann::json& d) { d["levels"][0]["briefing"] = ""; }, "field \"levels[0].briefing\""},
      {"three chapters", [](nlohmann::json& d) { d["chapters"].erase(3); }, "field \"chapters\""},
      {"no modes", [](nlohmann::json& d) { d.erase("modes"); }, "field \"modes\""},
  };
  for (const Case& c : cases) {
    const std::string error = error_after(c.spoil);
    EXPECT_NE(error.find("assets/story.json"), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.field), std::string::npos) << c.what << ": " << error;
  }
  // Run after the spoilt cases on the same file_, this also shows that no earlier edit lingers and
  // that a clean load yields an empty text.
  EXPECT_EQ(error_after([](nlohmann::json&) {}), "") << "the unspoilt copy loads";
}

}  // namespace
