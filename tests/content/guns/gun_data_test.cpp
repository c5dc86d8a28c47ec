// The gun table: the build's guns.json holds eleven distinct guns the kit can use, and a bad file
// is refused naming the file and the field.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "content/data/data_file.h"
#include "content/data/game_config.h"
#include "content/guns/gun_data.h"
#include "support/bad_data_file.h"

namespace content {
namespace {

// Eleven entries are not enough on their own: the set drops repeated names, so two guns sharing
// one would leave it at ten.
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

// A whole guns file as text, in which the word GUNS stands for eleven good entries, and a piece of
// the message it must be refused with.
struct BadCase {
  const char* text;
  const char* message;
};

class BadGunFileTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadGunFileTest, IsRefusedNamingTheField) {
  const testing_support::BadDataFile file("guns.json");
  std::string guns;
  // Builds valid entries G0 to G10, with a comma before each but the first, so the list can be
  // dropped straight between brackets or be followed by another entry.
  for (int i = 0; i < 11; ++i) {
    if (i) guns += ",";
    guns += R"({"name":"G)" + std::to_string(i) +
            R"(","damage":10,"range":50,"spread_degrees":1,"fire_rate":5,"magazine":10,"reserve":20,)"
            R"("reload_seconds":1,"pellets":1,"automatic":true})";
  }
  std::string text = GetParam().text;
  const auto at = text.find("GUNS");
  // Replaces the first GUNS, four letters long. The search minds case, so the "guns" key is left
  // alone, and a text without the word is used as it stands.
  if (at != std::string::npos) text.replace(at, 4, guns);
  const auto copy = file.write_text(text);
  const std::string refusal = testing_support::refusal_of([&] { load_gun_stats(copy, "guns.json"); });
  ASSERT_FALSE(refusal.empty()) << "accepted: " << text;
  EXPECT_NE(refusal.find(GetParam().message), std::string::npos) << refusal;
}

// In order: an empty list, eleven good guns plus a twelfth, and eleven good guns under the wrong
// key.
INSTANTIATE_TEST_SUITE_P(Cases, BadGunFileTest,
                         ::testing::Values(BadCase{R"({"guns":[]})", "field \"guns\""},
                                           BadCase{R"({"guns":[GUNS,{"name":"X","damage":1}]})", "exactly 11"},
                                           BadCase{R"({"weapons":[GUNS]})", "guns"}));

TEST(GunDataTest, ABadValueNamesItsEntry) {
  const testing_support::BadDataFile file("guns.json");
  std::string text = file.shipped_text();
  // Finds the first such rate in the shipped text, which must belong to the first gun because the
  // message is expected to name guns[0]. The 14 replaced below is the length of this search text.
  const auto at = text.find("\"fire_rate\": 4");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 14, "\"fire_rate\": -4");
  const auto copy = file.write_text(text);
  const std::string refusal = testing_support::refusal_of([&] { load_gun_stats(copy, "guns.json"); });
  EXPECT_NE(refusal.find("guns.json: field \"guns[0].fire_rate\""), std::string::npos) << refusal;
}

TEST(GunDataTest, TheScopedRiflesZoomFurtherAndEveryGunKicks) {
  const auto guns = load_gun_stats(content::default_assets_dir());
  // A smaller aim_zoom means a closer view. The two start values suit a maximum and a minimum, and
  // starting the other guns at 1 also keeps the scoped rifles below 1.
  float widest_scope = 0.0f;
  float narrowest_other = 1.0f;
  for (const auto& g : guns) {
    EXPECT_GT(g.recoil_degrees, 0.0f) << g.name;
    EXPECT_GT(g.spread_per_shot_degrees, 0.0f) << g.name;
    const bool scoped = g.name == "Marksman Rifle" || g.name == "Sniper Rifle";
    if (scoped) widest_scope = std::max(widest_scope, g.aim_zoom);
    if (!scoped) narrowest_other = std::min(narrowest_other, g.aim_zoom);
  }
  EXPECT_LT(widest_scope, narrowest_other);
}

// Works on the text of the shipped file, so it relies on its exact indentation, on the order of
// the fields and on recoil_degrees opening the feel fields.
TEST(GunDataTest, AGunWithoutItsFeelHandlesLikeTheRestAndABadFeelIsRefused) {
  const testing_support::BadDataFile file("guns.json");
  std::string text = file.shipped_text();
  // The first gun's feel left out: the defaults.
  const auto feel = text.find(",\n      \"recoil_degrees\"");
  ASSERT_NE(feel, std::string::npos);
  // The cut runs from the comma before recoil_degrees up to the line break before the entry's
  // closing brace. Taking that comma along keeps the remaining JSON valid.
  const auto end = text.find("\n    }", feel);
  std::string plain = text;
  plain.erase(feel, end - feel);
  const auto guns = load_gun_stats(file.write_text(plain), "guns.json");
  EXPECT_FLOAT_EQ(guns[0].recoil_degrees, kit::GunStats{}.recoil_degrees);
  EXPECT_FLOAT_EQ(guns[0].aim_zoom, kit::GunStats{}.aim_zoom);

  // The first 0.3 zoom must sit in entry 7, as the message is checked for guns[7]. The edit is
  // made on text, which still has the first gun's feel, because only the copy was cut.
  const std::string scope = "\"aim_zoom\": 0.3";
  const auto zoom = text.find(scope);
  ASSERT_NE(zoom, std::string::npos);
  text.replace(zoom, scope.size(), "\"aim_zoom\": 3");
  const std::string refusal = testing_support::refusal_of([&] { load_gun_stats(file.write_text(text), "guns.json"); });
  EXPECT_NE(refusal.find("aim_zoom"), std::string::npos) << refusal;
  EXPECT_NE(refusal.find("guns[7]"), std::string::npos) << refusal;
}

}  // namespace
}  // namespace content
