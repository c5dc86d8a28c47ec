// Reading one level file: a good file gives back every field as written (with the documented
// defaults), and each kind of bad file is refused with one line naming the file and the field.
// The story set as a whole refuses a missing level and a level that could never be cleared.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/data/data_file.h"
#include "content/data/game_config.h"
#include "content/levels/level_builder.h"
#include "content/levels/level_data.h"

namespace {

using nlohmann::json;

// A small level that loads: a floor, one wall, a ramp, a disabled blocker, a light, the player,
// one enemy, one hostage and one trigger.
json good_level() {
  // The tests below reach into this level by index, for example geometry[1] for the turned wall
  // and spawns[1] for the sniper. Add new entries at the end of a list, or update the indices and
  // the error paths expected in the tables.
  return json::parse(R"({
    "name": "Test Yard",
    "theme": "yard",
    "area": { "size": [30, 10, 40] },
    "geometry": [
      { "kind": "floor", "name": "Ground", "position": [0, -0.25, 0], "size": [30, 0.5, 40], "material": "sand" },
      { "kind": "wall", "position": [0, 2, 10], "rotation": [0, 90, 0], "size": [6, 4, 1], "colour": [0.2, 0.3, 0.4] },
      { "kind": "ramp", "position": [8, 1, 0], "rotation": [-30, 0, 0], "size": [2, 0.3, 5], "material": "metal" },
      { "kind": "blocker", "name": "Edge", "position": [-8, 3, 0], "size": [4, 1, 0.3], "material": "metal", "enabled": false },
      { "kind": "cover", "position": [5, 0.46, 5], "rotation": [0, 30, 0], "size": [1.2, 0.92, 0.6], "material": "metal",
        "props": [ { "prop": "barrel_red", "position": [-0.3, 0, 0] },
                   { "prop": "barrel_red", "position": [0.3, 0, 0], "yaw": 90 } ] },
      { "kind": "prop", "prop": "door_steel", "position": [0, 1.1, 19.4], "rotation": [0, 180, 0], "size": [1.2, 2.2, 0.2],
        "material": "metal" }
    ],
    "lights": [ { "position": [0, 8, 0], "colour": [1, 0.9, 0.8], "intensity": 1.5 } ],
    "spawns": [
      { "tag": "playerspawner", "position": [0, 0, -15], "facing": 0 },
      { "tag": "enemyspawner", "position": [4, 0, 15], "facing": 180, "weapon": "sniper", "skill": 0.8, "single_body": true },
      { "tag": "enemyspawner", "position": [-4, 0, 15] }
    ],
    "hostages": [ { "name": "Girl", "position": [2, 0, 12], "facing": 45 } ],
    "triggers": [
      { "script": "EdgeClimbTriggerActivate", "position": [-8, 3, -2], "size": [2, 2, 2], "triggerToActivate": "Edge" }
    ]
  })");
}

// Gives each test its own temporary folder, a way to write files into it and a way to get the
// loader's refusal as text.
class LevelFileTest : public ::testing::Test {
 protected:
  // Names the folder after the running test, so tests running side by side do not overwrite each
  // other's files.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string unique = std::string(info->test_suite_name()) + "_" + info->name();
    // Parameterised tests have slashes in their suite and test names, which would otherwise turn
    // into nested folders.
    for (char& c : unique) {
      if (c == '/') c = '_';
    }
    // The process id keeps runs from other build folders on the same machine apart.
    dir_ = std::filesystem::path(::testing::TempDir()) / (unique + "_" + std::to_string(::getpid()));
    // A run that was cut short may have left files behind, and a reused process id could lead back
    // to them.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The name may contain folders, such as "assets/levels/level13.json", and missing ones are
  // created. An existing file is replaced, which lets a test write the same level several times.
  std::filesystem::path write(const std::string& name, const std::string& text) {
    const auto path = dir_ / name;
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the text is in the
    // file before the path is handed to a loader. Binary mode keeps the line ends as given.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // The message the loader refuses the file with, or "" when it loads.
  std::string refusal(const std::string& text) {
    // Catches DataError alone. Another exception type escapes and fails the test, so a crash
    // inside the JSON library does not pass for a proper refusal.
    try {
      content::load_level_file(write("level.json", text), "levels/test.json");
    } catch (const content::DataError& e) {
      return e.what();
    }
    return "";
  }

  // Root of the test's files, removed with everything in it by TearDown.
  std::filesystem::path dir_;
};

// The entries are written unevenly on purpose: one spells a field out and another leaves it away,
// so both the reading and the default are covered.
TEST_F(LevelFileTest, AGoodFileGivesBackEveryFieldWithDefaults) {
  const auto level = content::load_level_file(write("good.json", good_level().dump()), "levels/good.json");
  EXPECT_EQ(level.file, "levels/good.json");
  EXPECT_EQ(level.name, "Test Yard");
  EXPECT_EQ(level.theme, "yard");
  EXPECT_EQ(level.area_size, glm::vec3(30, 10, 40));

  ASSERT_EQ(level.geometry.size(), 6u);
  // The wall gives a colour but no name, material, prop or enabled flag, so it shows the defaults
  // for those four.
  const auto& wall = level.geometry[1];
  EXPECT_EQ(wall.kind, content::PieceKind::wall);
  EXPECT_EQ(wall.name, "");
  EXPECT_EQ(wall.position, glm::vec3(0, 2, 10));
  EXPECT_EQ(wall.rotation_degrees, glm::vec3(0, 90, 0));
  EXPECT_EQ(wall.size, glm::vec3(6, 4, 1));
  EXPECT_EQ(wall.colour, glm::vec3(0.2f, 0.3f, 0.4f));
  EXPECT_EQ(wall.material, "");
  EXPECT_TRUE(wall.enabled);
  EXPECT_EQ(wall.prop, nullptr);
  EXPECT_TRUE(wall.props.empty());
  const auto& cover = level.geometry[4];
  ASSERT_EQ(cover.props.size(), 2u);
  EXPECT_EQ(cover.props[1].kind, content::find_prop("barrel_red"));
  EXPECT_EQ(cover.props[1].position, glm::vec3(0.3f, 0.0f, 0.0f));
  // The first barrel has no yaw and gets 0, while the second gives 90.
  EXPECT_EQ(cover.props[0].yaw_degrees, 0.0f);
  EXPECT_EQ(cover.props[1].yaw_degrees, 90.0f);
  EXPECT_EQ(level.geometry[5].kind, content::PieceKind::prop);
  EXPECT_EQ(level.geometry[5].prop, content::find_prop("door_steel"));
  const auto& ground = level.geometry[0];
  EXPECT_EQ(ground.material, "sand");
  EXPECT_EQ(ground.rotation_degrees, glm::vec3(0));
  // Neither piece states a colour. The ground is sand and the ramp is metal, so the loader must
  // have filled the colours in from the materials.
  EXPECT_NE(ground.colour, level.geometry[2].colour) << "each material has its own colour";
  EXPECT_EQ(level.geometry[2].kind, content::PieceKind::ramp);
  EXPECT_EQ(level.geometry[3].kind, content::PieceKind::blocker);
  EXPECT_FALSE(level.geometry[3].enabled);

  ASSERT_EQ(level.lights.size(), 1u);
  EXPECT_EQ(level.lights[0].position, glm::vec3(0, 8, 0));
  EXPECT_EQ(level.lights[0].colour, glm::vec3(1, 0.9f, 0.8f));
  EXPECT_FLOAT_EQ(level.lights[0].intensity, 1.5f);

  EXPECT_EQ(level.player_spawn.position, glm::vec3(0, 0, -15));
  EXPECT_FLOAT_EQ(level.player_spawn.facing, 0.0f);
  ASSERT_EQ(level.enemy_spawns.size(), 2u);
  EXPECT_EQ(level.enemy_spawns[0].position, glm::vec3(4, 0, 15));
  EXPECT_FLOAT_EQ(level.enemy_spawns[0].facing, 180.0f);
  EXPECT_EQ(level.enemy_spawns[0].weapon, "sniper");
  EXPECT_FLOAT_EQ(level.enemy_spawns[0].skill, 0.8f);
  EXPECT_TRUE(level.enemy_spawns[0].single_body);
  // The second enemy gives just its tag and position. The rifle, the skill of 0.5, the facing of 0
  // and the counted body are the defaults.
  EXPECT_EQ(level.enemy_spawns[1].weapon, "rifle");
  EXPECT_FLOAT_EQ(level.enemy_spawns[1].skill, 0.5f);
  EXPECT_FALSE(level.enemy_spawns[1].single_body);
  EXPECT_FLOAT_EQ(level.enemy_spawns[1].facing, 0.0f);

  ASSERT_EQ(level.hostages.size(), 1u);
  EXPECT_EQ(level.hostages[0].name, "Girl");
  EXPECT_EQ(level.hostages[0].position, glm::vec3(2, 0, 12));
  EXPECT_FLOAT_EQ(level.hostages[0].facing, 45.0f);

  ASSERT_EQ(level.triggers.size(), 1u);
  EXPECT_EQ(level.triggers[0].script, "EdgeClimbTriggerActivate");
  EXPECT_EQ(level.triggers[0].position, glm::vec3(-8, 3, -2));
  EXPECT_EQ(level.triggers[0].size, glm::vec3(2, 2, 2));
  EXPECT_EQ(level.triggers[0].triggerToActivate, "Edge");
  // The loader turns the name "Edge" into the index of that piece: the blocker is the fourth
  // entry, so 3.
  EXPECT_EQ(level.triggers[0].target, 3u);
}

// Leaves the keys out altogether instead of writing empty lists.
TEST_F(LevelFileTest, HostagesAndTriggersMayBeLeftOut) {
  json level = good_level();
  level.erase("hostages");
  level.erase("triggers");
  EXPECT_EQ(refusal(level.dump()), "");
}

// The wall at z = 10 is turned a quarter: it runs along z, so x = 2.5 beside it is free.
TEST_F(LevelFileTest, ASpawnBesideATurnedWallIsAccepted) {
  json level = good_level();
  // The wall is 6 by 1 and turned 90 degrees, so it covers x from -0.5 to 0.5 and z from 7 to 13.
  // A check that ignored the turn would see x from -3 to 3 at z = 10 and wrongly refuse this spot.
  level["spawns"][1]["position"] = {2.5, 0, 10};
  EXPECT_EQ(refusal(level.dump()), "");
}

// One row of the table: change spoils a fresh copy of the good level, and what describes the case
// when a test fails.
struct BadFile {
  const char* what;
  std::function<void(json&)> change;
  const char* field;    // the field the message must name
  const char* problem;  // and a piece of what it must say about it
};

// Joins the file-writing fixture with the table's parameter, so each row runs in a folder of its
// own.
class BadLevelFileTest : public LevelFileTest, public ::testing::WithParamInterface<BadFile> {};

// Since the good level loads, the one change made here is the reason for the refusal.
TEST_P(BadLevelFileTest, IsRefusedWithOneLineNamingTheFileAndTheField) {
  json level = good_level();
  GetParam().change(level);
  const std::string message = refusal(level.dump());
  ASSERT_NE(message, "") << GetParam().what << " was accepted";
  // The message must begin with the display name given to the loader, not with the path of the
  // temporary file.
  EXPECT_EQ(message.rfind("levels/test.json: ", 0), 0u) << message;
  // The closing quote and colon pin the end of the path, so a message about "spawns[1].position"
  // does not satisfy a row that expects "spawns".
  EXPECT_NE(message.find(std::string("field \"") + GetParam().field + "\": "), std::string::npos) << message;
  EXPECT_NE(message.find(GetParam().problem), std::string::npos) << message;
  EXPECT_EQ(message.find('\n'), std::string::npos) << message;
}

// The inner pairs that start with a string become the keys of a JSON object, while the three
// numbers become an array. It stands in the area and clear of the geometry, so being a second
// player is its only fault.
const json kSecondPlayer = {{"tag", "playerspawner"}, {"position", {1, 0, -14}}};

// Positions in these rows follow from the good level: the area is 30 by 10 by 40 and centred on x
// and z, so x runs from -15 to 15, z from -20 to 20, and y starts at 0. The added player is
// reported as spawns[3] because three spawns come before it.
INSTANTIATE_TEST_SUITE_P(
    Table, BadLevelFileTest,
    ::testing::Values(
        BadFile{"no player spawn", [](json& l) { l["spawns"].erase(0); }, "spawns", "has no player spawn"},
        BadFile{"two player spawns", [](json& l) { l["spawns"].push_back(kSecondPlayer); }, "spawns[3]",
                "second player spawn"},
        BadFile{"an enemy outside the area",
                [](json& l) {
                  // One unit past the side of the area at x = 15.
                  l["spawns"][1]["position"] = {16, 0, 0};
                },
                "spawns[1].position", "outside the playable area"},
        BadFile{"a player below the area",
                [](json& l) {
                  l["spawns"][0]["position"] = {0, -1, 0};
                },
                "spawns[0].position", "outside the playable area"},
        BadFile{"a hostage outside the area",
                [](json& l) {
                  // One unit past the end of the area at z = 20, which shows that hostages are
                  // held to the same bounds as spawns.
                  l["hostages"][0]["position"] = {0, 0, 21};
                },
                "hostages[0].position", "outside the playable area"},
        BadFile{"an enemy inside a wall",
                [](json& l) {
                  // The turned wall is 1 thick around x = 0, so x = 0.2 lies inside its -0.5 to
                  // 0.5.
                  l["spawns"][1]["position"] = {0.2, 0, 10};
                },
                "spawns[1].position", "inside geometry[1] (wall)"},
        BadFile{"a player half inside a ramp",
                [](json& l) {
                  // At z = 0 the tilted slab spans about y = 0.83 to 1.17, above the given
                  // position of 0.2. The refusal therefore depends on testing the height of a
                  // standing body and not just the point at its feet.
                  l["spawns"][0]["position"] = {8, 0.2, 0};
                },
                "spawns[0].position", "inside geometry[2] (ramp)"},
        BadFile{"a hostage inside the turned wall",
                [](json& l) {
                  // Inside only because of the turn: the wall reaches z = 13 as placed, but would
                  // end at 10.5 if its rotation were ignored.
                  l["hostages"][0]["position"] = {0, 0, 12.5};
                },
                "hostages[0].position", "inside geometry[1] (wall)"},
        BadFile{"an enemy inside a named piece",
                [](json& l) {
                  // The blocker spans y from 2.5 to 3.5 and starts disabled, so a piece that is
                  // switched off still counts as solid for spawns. As it has a name, the message
                  // gives that too.
                  l["spawns"][1]["position"] = {-8, 2.5, 0};
                },
                "spawns[1].position", "inside geometry[3] (blocker \"Edge\")"},
        BadFile{"a negative wall size", [](json& l) { l["geometry"][1]["size"][0] = -6; }, "geometry[1].size[0]",
                "expected a number from 0.01 to 500"},
        BadFile{"a negative area size", [](json& l) { l["area"]["size"][2] = -40; }, "area.size[2]",
                "expected a number from 10 to 200"},
        BadFile{"no area", [](json& l) { l.erase("area"); }, "area", "is missing"},
        BadFile{"a trigger naming no piece", [](json& l) { l["triggers"][0]["triggerToActivate"] = "Ladder"; },
                "triggers[0].triggerToActivate", "\"Ladder\", which is no geometry piece"},
        BadFile{"a trigger naming an enabled piece", [](json& l) { l["geometry"][3].erase("enabled"); },
                "triggers[0].triggerToActivate", "already enabled"},
        BadFile{"a trigger with another script", [](json& l) { l["triggers"][0]["script"] = "DoorOpen"; },
                "triggers[0].script", "expected \"EdgeClimbTriggerActivate\""},
        BadFile{"a hostage not named Girl", [](json& l) { l["hostages"][0]["name"] = "Boy"; }, "hostages[0].name",
                "expected \"Girl\""},
        BadFile{"an unknown theme", [](json& l) { l["theme"] = "moon"; }, "theme", "\"warehouse\""},
        BadFile{"an unknown kind", [](json& l) { l["geometry"][1]["kind"] = "door"; }, "geometry[1].kind",
                "found \"door\""},
        BadFile{"a ramp too steep to walk",
                [](json& l) {
                  // The good level's ramp tilts 30 degrees and is accepted. The message gives the
                  // tilt as a positive 50 although the rotation is negative.
                  l["geometry"][2]["rotation"] = {-50, 0, 0};
                },
                "geometry[2].rotation", "tilts the ramp 50 degrees"},
        BadFile{"colour and material",
                [](json& l) {
                  // The ground already has a material, so adding a colour gives it both. The
                  // message points at the material, not at the colour just added.
                  l["geometry"][0]["colour"] = {1, 1, 1};
                },
                "geometry[0].material", "cannot be given together"},
        BadFile{"neither colour nor material", [](json& l) { l["geometry"][1].erase("colour"); }, "geometry[1].colour",
                "is missing"},
        BadFile{"an unknown material", [](json& l) { l["geometry"][0]["material"] = "cheese"; }, "geometry[0].material",
                "found \"cheese\""},
        BadFile{"an unknown prop in a cover box", [](json& l) { l["geometry"][4]["props"][0]["prop"] = "piano"; },
                "geometry[4].props[0].prop", "found \"piano\""},
        BadFile{"an unknown prop piece", [](json& l) { l["geometry"][5]["prop"] = "piano"; }, "geometry[5].prop",
                "found \"piano\""},
        BadFile{"a prop standing out of its cover box side",
                [](json& l) {
                  // The box is 1.2 wide, so it ends 0.6 from its centre. The barrel fits at 0.3,
                  // and moving it 0.05 further pushes its side through.
                  l["geometry"][4]["props"][1]["position"] = {0.35, 0, 0};
                },
                "geometry[4].props[1].position", "outside its cover box"},
        BadFile{"a prop turned out of its cover box", [](json& l) { l["geometry"][4]["props"][1]["yaw"] = 45; },
                "geometry[4].props[1].position", "outside its cover box"},
        BadFile{"a prop above its cover box's top",
                [](json& l) {
                  // Props are placed relative to their box, which is 0.92 high. The barrel fits at
                  // height 0, and lifting it by 0.1 takes its top out.
                  l["geometry"][4]["props"][0]["position"] = {-0.3, 0.1, 0};
                },
                "geometry[4].props[0].position", "outside its cover box"},
        BadFile{"props in a wall", [](json& l) { l["geometry"][1]["props"] = l["geometry"][4]["props"]; },
                "geometry[1].props", "is only for a \"cover\" piece"},
        BadFile{"a prop name on a cover box", [](json& l) { l["geometry"][4]["prop"] = "crate"; }, "geometry[4].prop",
                "is only for a \"prop\" piece"},
        BadFile{"a prop piece without its prop", [](json& l) { l["geometry"][5].erase("prop"); }, "geometry[5].prop",
                "is missing"},
        BadFile{"a prop piece not at its prop's size", [](json& l) { l["geometry"][5]["size"] = {1.2, 1.1, 0.2}; },
                "geometry[5].size", "expected the size of a door_steel, [1.2, 2.2, 0.2]"},
        BadFile{"a prop whose collider starts off", [](json& l) { l["geometry"][5]["enabled"] = false; },
                "geometry[5].enabled", "always on"},
        BadFile{"a colour above 1", [](json& l) { l["geometry"][1]["colour"][1] = 2; }, "geometry[1].colour[1]",
                "expected a number from 0 to 1"},
        BadFile{"two pieces with one name", [](json& l) { l["geometry"][1]["name"] = "Ground"; }, "geometry[1].name",
                "already the name"},
        BadFile{"no geometry", [](json& l) { l["geometry"] = json::array(); }, "geometry", "at least 1"},
        BadFile{"no lights", [](json& l) { l.erase("lights"); }, "lights", "is missing"},
        BadFile{"a light without intensity", [](json& l) { l["lights"][0].erase("intensity"); }, "lights[0].intensity",
                "is missing"},
        BadFile{"an unknown tag", [](json& l) { l["spawns"][1]["tag"] = "bossspawner"; }, "spawns[1].tag",
                "expected \"playerspawner\" or \"enemyspawner\""},
        BadFile{"a player with a weapon", [](json& l) { l["spawns"][0]["weapon"] = "rifle"; }, "spawns[0].weapon",
                "enemy spawns only"},
        BadFile{"an unknown enemy weapon", [](json& l) { l["spawns"][1]["weapon"] = "laser"; }, "spawns[1].weapon",
                "found \"laser\""},
        BadFile{"a skill above 1", [](json& l) { l["spawns"][1]["skill"] = 1.5; }, "spawns[1].skill",
                "expected a number from 0 to 1"},
        BadFile{"a position of two numbers", [](json& l) { l["spawns"][0]["position"] = {0, 0}; }, "spawns[0].position",
                "expected 3 numbers"},
        BadFile{"a facing in words", [](json& l) { l["spawns"][0]["facing"] = "north"; }, "spawns[0].facing",
                "expected a number"}));

// The text breaks off after a comma, so parsing fails before there is a field to name and the
// message carries the file alone.
TEST_F(LevelFileTest, TextThatIsNotJsonIsRefusedNamingTheFile) {
  const std::string message = refusal("{ \"name\": \"Broken\", ");
  EXPECT_EQ(message.rfind("levels/test.json: is not valid JSON", 0), 0u) << message;
}

// A temporary assets folder holding copies of the shipped story levels.
class StorySetTest : public LevelFileTest {
 protected:
  // The base SetUp must run first because it creates the empty dir_ that the assets folder goes
  // into. TearDown of the base then removes the copies as well.
  void SetUp() override {
    LevelFileTest::SetUp();
    assets_ = dir_ / "assets";
    std::filesystem::create_directories(assets_ / "levels");
    // Story levels are numbered from 1, so the last one is included. Copying the whole set means a
    // test that spoils one file leaves the others loadable.
    for (int n = 1; n <= content::kStoryLevelCount; ++n) {
      const std::string name = content::story_level_file_name(n);
      std::filesystem::copy_file(content::default_assets_dir() / "levels" / name, assets_ / "levels" / name);
    }
  }

  // Loads the whole set again on each call, so it reflects the files as they are at that moment.
  std::string refusal_of_set() {
    try {
      content::load_story_levels(assets_);
    } catch (const content::DataError& e) {
      return e.what();
    }
    return "";
  }

  // Stands in for the build's assets folder and lies inside dir_, so write("assets/levels/...")
  // replaces one of the copies.
  std::filesystem::path assets_;
};

// The file is taken away after the copying, and the message must still give its path inside the
// assets folder.
TEST_F(StorySetTest, AMissingLevelIsRefusedByName) {
  std::filesystem::remove(assets_ / "levels" / "level07.json");
  EXPECT_EQ(refusal_of_set().rfind("assets/levels/level07.json: is missing", 0), 0u) << refusal_of_set();
}

TEST_F(StorySetTest, ABadLevelIsRefusedNamingItsFile) {
  json level = good_level();
  // Entry 0 is the player spawn. The rest of the level stays good, so the refusal shows that the
  // set loader passes on the error of a single file.
  level["spawns"].erase(0);
  write("assets/levels/level13.json", level.dump());
  EXPECT_EQ(refusal_of_set().rfind("assets/levels/level13.json: field \"spawns\": has no player spawn", 0), 0u)
      << refusal_of_set();
}

// These rules belong to the story set: the same good level, single body included, loads without
// complaint through load_level_file.
TEST_F(StorySetTest, AStoryLevelThatCouldNeverBeClearedIsRefused) {
  json single = good_level();  // its first enemy has a single body: its death is never counted
  write("assets/levels/level04.json", single.dump());
  EXPECT_NE(refusal_of_set().find("assets/levels/level04.json: field \"spawns[1].single_body\": is true"),
            std::string::npos)
      << refusal_of_set();

  json empty = good_level();
  // Keeps just the player spawn, which leaves nobody to defeat.
  empty["spawns"] = json::array({empty["spawns"][0]});
  write("assets/levels/level04.json", empty.dump());
  EXPECT_NE(refusal_of_set().find("assets/levels/level04.json: field \"spawns\": has no enemy spawn"),
            std::string::npos)
      << refusal_of_set();

  // The variable single still holds the first spoiled level, and its flag is now switched off.
  // That the set then loads shows the flag was the only thing wrong with it.
  single["spawns"][1]["single_body"] = false;
  write("assets/levels/level04.json", single.dump());
  EXPECT_EQ(refusal_of_set(), "");
}

}  // namespace

namespace {

// A level's second hostage is written as a copy of the hostage template; the level loader reads
// and checks the copies with every other field, naming the field of a bad one.
TEST_F(LevelFileTest, HostageCopiesNameTheGirlTemplateAndStandInsideTheArea) {
  // First a good copy is read back, then a level without the key gives an empty list, and last
  // come the bad entries.
  json level = good_level();
  level["hostage_copies"] = json::parse(R"([ { "template": "Girl", "position": [3, 0, 14], "facing": 90 } ])");
  const auto copies = content::load_level_file(write("copies.json", level.dump()), "levels/copies.json").hostage_copies;
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].position, glm::vec3(3, 0, 14));
  EXPECT_FLOAT_EQ(copies[0].facing, 90.0f);
  EXPECT_TRUE(
      content::load_level_file(write("none.json", good_level().dump()), "levels/none.json").hostage_copies.empty());

  // Puts a single entry into an otherwise good level, which is why the expected paths all say
  // hostage_copies[0].
  const auto refusal_of = [&](const char* entry) -> std::string {
    json bad = good_level();
    bad["hostage_copies"] = json::array({json::parse(entry)});
    try {
      content::load_level_file(write("bad.json", bad.dump()), "levels/bad.json");
    } catch (const content::DataError& e) {
      return e.what();
    }
    return "";
  };
  // The error is the start of the expected message, not necessarily all of it.
  struct Case {
    const char* entry;
    std::string error;
  };
  // The copy at x = 300 is far outside the area, which ends at 15. Its expected text stops after
  // the field name, leaving the wording of the reason open.
  const Case cases[] = {
      {R"({ "template": "Boy", "position": [3, 0, 14] })",
       "levels/bad.json: field \"hostage_copies[0].template\": expected \"Girl\", found \"Boy\""},
      {R"({ "position": [3, 0, 14] })", "levels/bad.json: field \"hostage_copies[0].template\": is missing"},
      {R"({ "template": "Girl", "position": [300, 0, 14] })",
       "levels/bad.json: field \"hostage_copies[0].position\": "},
      {R"({ "template": "Girl", "position": [3, 0, 14], "facing": "north" })",
       "levels/bad.json: field \"hostage_copies[0].facing\": expected a number from -360 to 360, found \"north\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // Position 0 makes this a prefix test. The second call repeats the load to show the full
    // message if the check fails.
    EXPECT_EQ(refusal_of(c.entry).rfind(c.error, 0), 0u) << refusal_of(c.entry);
  }
}

}  // namespace
