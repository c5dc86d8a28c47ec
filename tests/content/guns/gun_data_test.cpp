// The gun table: the build's guns.json holds eleven distinct guns the kit can use, and a bad file
// is refused naming the file and the field.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "content/data/data_file.h"
#include "content/data/game_config.h"
#include "content/guns/gun_data.h"
#include "support/bad_data_file.h"

namespace content {
namespace {

TEST(GunDataTest, TheBuildsTableHoldsElevenUsableGuns) {
  const auto guns = load_gun_stats(content::default_assets_dir());
  ASSERT_EQ(guns.size(), 11u);
  std::set<std::string> names;
  for (const auto& g : guns) {
    names.insert(g.name);
    EXPECT_GT(g.damage, 0.0f) << g.name;
    EXPECT_GT(g.fire_rate, 0.0f) << g.name;
    EXPECT_GE(g.magazine, 1) << g.name;
  }
  EXPECT_EQ(names.size(), 11u);
}

struct BadCase {
  const char* text;
  const char* message;
};

class BadGunFileTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadGunFileTest, IsRefusedNamingTheField) {
  const testing_support::BadDataFile file("guns.json");
  std::string guns;
  for (int i = 0; i < 11; ++i) {
    if (i) guns += ",";
    guns += R"({"name":"G)" + std::to_string(i) +
            R"(","damage":10,"range":50,"spread_degrees":1,"fire_rate":5,"magazine":10,"reserve":20,)"
            R"("reload_seconds":1,"pellets":1,"automatic":true})";
  }
  std::string text = GetParam().text;
  const auto at = text.find("GUNS");
  if (at != std::string::npos) text.replace(at, 4, guns);
  const auto copy = file.write_text(text);
  const std::string refusal = testing_support::refusal_of([&] { load_gun_stats(copy, "guns.json"); });
  ASSERT_FALSE(refusal.empty()) << "accepted: " << text;
  EXPECT_NE(refusal.find(GetParam().message), std::string::npos) << refusal;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadGunFileTest,
                         ::testing::Values(BadCase{R"({"guns":[]})", "field \"guns\""},
                                           BadCase{R"({"guns":[GUNS,{"name":"X","damage":1}]})", "exactly 11"},
                                           BadCase{R"({"weapons":[GUNS]})", "guns"}));

TEST(GunDataTest, ABadValueNamesItsEntry) {
  const testing_support::BadDataFile file("guns.json");
  std::string text = file.shipped_text();
  const auto at = text.find("\"fire_rate\": 4");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 14, "\"fire_rate\": -4");
  const auto copy = file.write_text(text);
  const std::string refusal = testing_support::refusal_of([&] { load_gun_stats(copy, "guns.json"); });
  EXPECT_NE(refusal.find("guns.json: field \"guns[0].fire_rate\""), std::string::npos) << refusal;
}

}  // namespace
}  // namespace content
