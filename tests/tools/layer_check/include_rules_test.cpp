// The include rules over small source texts: each case names the including file, one include
// line and the rule it breaks (empty when it keeps them all).

#include "layer_check/include_rules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace layer_check {
namespace {

// The files the cases' quoted includes may find beside the including file.
const std::set<std::string> kExisting = {
    "src/kit/physics/physics_types.h",
    "src/game/core/panels.h",
    "tests/app/process.h",
};

// Answers check_file's question whether a path exists from the set above, so the verdicts do not
// depend on the disk. Paths are compared as plain text, so a relative include must already be
// resolved to its src/ or tests/ form to be found.
bool exists(const std::string& path) { return kExisting.contains(path); }

// One row of the tables below. A row holds a single include line and so names at most one broken
// rule. The path's folder, file name and extension all bear on the verdict, and the file itself
// need not exist, as its text is passed in.
struct RuleCase {
  const char* file;
  const char* line;
  const char* broken;  // the rule's name, "" when none is broken
};

// Holds no state of its own; it ties the one test body to the three tables below, which run it
// once per row.
class IncludeRuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(IncludeRuleTest, ReportsExactlyTheBrokenRule) {
  const RuleCase& c = GetParam();
  // The include is the first line of the text, hence the line number 1 expected below.
  const auto found = check_file(c.file, std::string(c.line) + "\n", exists);
  // Made a std::string so that characters are compared; comparing two const char pointers would
  // compare addresses.
  if (std::string(c.broken).empty()) {
    // GoogleTest evaluates the streamed message only when the check fails, so front() is not
    // called on an empty result.
    EXPECT_TRUE(found.empty()) << describe(found.front());
  } else {
    // ASSERT leaves the test on a wrong count, because the checks below index found[0], which an
    // empty result does not have.
    ASSERT_EQ(found.size(), 1u) << c.file << ": " << c.line;
    EXPECT_EQ(found[0].rule, c.broken);
    EXPECT_EQ(found[0].line, 1);
    EXPECT_EQ(found[0].file, c.file);
  }
}

// The climbing include resolves from src/engine/core through ../../game/core/panels.h to
// src/game/core/panels.h, which is in kExisting and belongs to a layer above the engine. Kit and
// platform may not include each other, in either direction. Rows are named by their index from 0,
// since test names cannot hold the slashes and dots of paths; a row put in the middle renumbers
// those after it.
INSTANTIATE_TEST_SUITE_P(
    Layers, IncludeRuleTest,
    ::testing::Values(
        // Layers include themselves and what lies below.
        RuleCase{"src/engine/core/world.cpp", "#include \"engine/core/object.h\"", ""},
        RuleCase{"src/engine/core/world.cpp", "#include \"game/core/panels.h\"", "layers-point-down"},
        RuleCase{"src/engine/ui/gui.h", "#include \"kit/kit.h\"", "layers-point-down"},
        RuleCase{"src/kit/bot/player_bot.cpp", "#include \"platform/browser/browser.h\"", "layers-point-down"},
        RuleCase{"src/platform/browser/browser.cpp", "#include \"kit/kit.h\"", "layers-point-down"},
        RuleCase{"src/game/hud/x.cpp", "#include \"kit/kit.h\"", ""},
        RuleCase{"src/game/hud/x.cpp", "#include \"content/menus/panels.h\"", "layers-point-down"},
        RuleCase{"src/content/menus/x.cpp", "#include \"game/core/panels.h\"", ""},
        RuleCase{"app/game_host.cpp", "#include \"content/game_content.h\"", ""},
        // A relative climb out of the folder is judged by where it lands.
        RuleCase{"src/engine/core/x.cpp", "#include \"../../game/core/panels.h\"", "layers-point-down"},
        RuleCase{"src/kit/physics/x.cpp", "#include \"physics_types.h\"", ""},
        // The engine's tests link the engine alone; the others see everything.
        RuleCase{"tests/engine/core/x_test.cpp", "#include \"game/core/panels.h\"", "layers-point-down"},
        RuleCase{"tests/game/hud/x_test.cpp", "#include \"content/menus/panels.h\"", ""},
        RuleCase{"tests/app/x_test.cpp", "#include \"process.h\"", ""}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// For game files the header's own name decides: android_bridge.h passes, while
// desktop_android_bridge.h from the same folder is rejected. The case numbers start at 0 again
// here; the StandIns prefix keeps the full test names distinct.
INSTANTIATE_TEST_SUITE_P(
    StandIns, IncludeRuleTest,
    ::testing::Values(RuleCase{"src/game/menus/share.cpp", "#include \"platform/android/android_bridge.h\"", ""},
                      RuleCase{"src/game/menus/share.cpp", "#include \"platform/android/desktop_android_bridge.h\"",
                               "game-sees-platform-interfaces"},
                      RuleCase{"src/game/ads/x.h", "#include \"platform/ads/fake_ad_networks.h\"",
                               "game-sees-platform-interfaces"},
                      RuleCase{"src/game/menus/x.cpp", "#include \"platform/rewards/stored_reward_calendar.h\"",
                               "game-sees-platform-interfaces"},
                      // Content is where the desktop pieces are chosen.
                      RuleCase{"src/content/ads/x.cpp", "#include \"platform/ads/desktop_ad_networks.h\"", ""}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Each restricted library is tried from places that may use it and from places that may not. The
// extension counts: physics_world.cpp may include Bullet, physics_world.h may not. So does the
// spelling of the include: quoted "SDL.h" and <SDL2/SDL.h> must be caught just like <SDL.h>. For
// sqlite, tests/app is allowed although app is not.
INSTANTIATE_TEST_SUITE_P(
    Libraries, IncludeRuleTest,
    ::testing::Values(
        RuleCase{"app/window/sdl_window.cpp", "#include <SDL.h>", ""},
        RuleCase{"src/engine/audio/sdl_mixer_audio_backend.cpp", "#include <SDL_mixer.h>", ""},
        RuleCase{"tests/engine/audio/sdl_mixer_audio_backend_test.cpp", "#include <SDL_mixer.h>", ""},
        RuleCase{"src/engine/audio/audio_player.cpp", "#include <SDL.h>", "sdl-in-app-and-engine-backends"},
        RuleCase{"src/engine/audio/sdl_backend.h", "#include <SDL.h>", "sdl-in-app-and-engine-backends"},
        RuleCase{"src/game/hud/x.cpp", "#include <SDL2/SDL.h>", "sdl-in-app-and-engine-backends"},
        RuleCase{"src/platform/android/x.cpp", "#include \"SDL.h\"", "sdl-in-app-and-engine-backends"},
        RuleCase{"src/kit/physics/physics_world.cpp", "#include <btBulletDynamicsCommon.h>", ""},
        RuleCase{"src/kit/physics/physics_world.h", "#include <btBulletDynamicsCommon.h>", "bullet-in-kit-sources"},
        RuleCase{"src/game/story/x.cpp", "#include <btBulletDynamicsCommon.h>", "bullet-in-kit-sources"},
        RuleCase{"src/game/story/x.cpp", "#include <LinearMath/btVector3.h>", "bullet-in-kit-sources"},
        RuleCase{"src/kit/navigation/nav_mesh.cpp", "#include <recastnavigation/Recast.h>", ""},
        RuleCase{"src/kit/navigation/nav_mesh.h", "#include <recastnavigation/DetourNavMesh.h>",
                 "recast-in-kit-sources"},
        RuleCase{"src/game/story/x.cpp", "#include <DetourNavMeshQuery.h>", "recast-in-kit-sources"},
        RuleCase{"src/content/levels/x.cpp", "#include \"Recast.h\"", "recast-in-kit-sources"},
        RuleCase{"src/engine/store/sqlite_store.cpp", "#include <sqlite3.h>", ""},
        RuleCase{"tests/engine/store/sqlite_store_test.cpp", "#include <sqlite3.h>", ""},
        RuleCase{"tests/app/save_console_test.cpp", "#include <sqlite3.h>", ""},
        RuleCase{"app/game_host.cpp", "#include <sqlite3.h>", "sqlite-in-engine-store"},
        RuleCase{"src/engine/core/world.cpp", "#include <sqlite3.h>", "sqlite-in-engine-store"},
        RuleCase{"app/window/gl_renderer.cpp", "#include <epoxy/gl.h>", ""},
        RuleCase{"src/engine/render/gl/gl_renderer.cpp", "#include <epoxy/gl.h>", ""},
        RuleCase{"app/window/sdl_window.cpp", "#include <epoxy/gl.h>", "gl-in-renderer-backend"},
        RuleCase{"src/engine/render/renderer.cpp", "#include <GL/gl.h>", "gl-in-renderer-backend"},
        // Libraries every layer may use.
        RuleCase{"src/game/hud/x.cpp", "#include <glm/vec3.hpp>", ""},
        RuleCase{"src/content/data/x.cpp", "#include <nlohmann/json.hpp>", ""}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(IncludeScan, FindsDirectivesButNotCommentedOnes) {
  const std::string text =
      "#include <a.h>\n"
      "  #  include \"b/c.h\"  // trailing\n"
      "// #include <commented.h>\n"
      "/* #include <block.h>\n"
      "   #include <still_block.h> */\n"
      "#include <after.h>\n"
      "#define X 1\n"
      "#pragma once\n";
  const auto found = scan_includes(text);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].target, "a.h");
  EXPECT_TRUE(found[0].angled);
  EXPECT_EQ(found[1].target, "b/c.h");
  EXPECT_FALSE(found[1].angled);
  EXPECT_EQ(found[1].line, 2);
  EXPECT_EQ(found[2].target, "after.h");
  // Holds only if the lines inside the skipped block comment are still counted.
  EXPECT_EQ(found[2].line, 6);
}

TEST(IncludeRuleMessage, NamesTheFileLineIncludeAndRule) {
  const auto found = check_file("src/game/x.cpp", "\n#include <SDL.h>\n", exists);
  ASSERT_EQ(found.size(), 1u);
  const std::string message = describe(found[0]);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test. The rule's explanation follows the prefix and is checked by one phrase, leaving the rest
  // of its wording free.
  EXPECT_EQ(message.rfind("src/game/x.cpp:2: <SDL.h> breaks rule \"sdl-in-app-and-engine-backends\": ", 0), 0u)
      << message;
  EXPECT_NE(message.find("only in app/"), std::string::npos) << message;
}

TEST(IncludeRuleMessage, EveryRuleHasADistinctNameAndText) {
  std::set<std::string_view> names;
  for (const Rule& rule : rules()) {
    EXPECT_FALSE(rule.text.empty()) << rule.name;
    // The second member is false when the name was already in the set, so a duplicate is reported
    // by name.
    EXPECT_TRUE(names.insert(rule.name).second) << rule.name;
  }
  // The tables above expect seven different rule names, as many as here; adding a rule means
  // raising this count.
  EXPECT_EQ(names.size(), 7u);
}

}  // namespace
}  // namespace layer_check
