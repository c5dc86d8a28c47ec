// The gun table: the build's guns.json holds eleven distinct guns the kit can use, and a bad file
// is refused naming the file and the field.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "content/data/data_file.h"
#include "content/guns/gun_data.h"

namespace content {
namespace {

TEST(GunDataTest, TheBuildsTableHoldsElevenUsableGuns) {
  const auto guns = load_gun_stats(std::filesystem::path(KORVALENT_ASSET_DIR));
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

// A folder of this test's own: ctest runs the cases as parallel processes.
std::filesystem::path scratch_dir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "-" + info->name();
  for (char& c : name) {
    if (c == '/') c = '-';
  }
  return std::filesystem::temp_directory_path() / ("kit_gun_data_test-" + std::to_string(::getpid()) + "-" + name);
}

class BadGunFileTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadGunFileTest, IsRefusedNamingTheField) {
  const auto dir = scratch_dir();
  std::filesystem::create_directories(dir);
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
  std::ofstream(dir / "guns.json") << text;
  try {
    load_gun_stats(dir / "guns.json", "guns.json");
    FAIL() << "accepted: " << text;
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadGunFileTest,
                         ::testing::Values(BadCase{R"({"guns":[]})", "field \"guns\""},
                                           BadCase{R"({"guns":[GUNS,{"name":"X","damage":1}]})", "exactly 11"},
                                           BadCase{R"({"weapons":[GUNS]})", "guns"}));

TEST(GunDataTest, ABadValueNamesItsEntry) {
  const auto dir = scratch_dir();
  std::filesystem::create_directories(dir);
  std::ifstream in(std::filesystem::path(KORVALENT_ASSET_DIR) / "guns.json");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto at = text.find("\"fire_rate\": 4");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 14, "\"fire_rate\": -4");
  std::ofstream(dir / "guns.json") << text;
  try {
    load_gun_stats(dir / "guns.json", "guns.json");
    FAIL();
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("guns.json: field \"guns[0].fire_rate\""), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace content
