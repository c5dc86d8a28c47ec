/*
 * Loads the game's whole content through load_content_data and checks both sides of it: that the
 * real assets load and agree with each other, and that spoiled ones are refused with a single line
 * naming the file and field. Tests of good data read the build's own assets folder directly. Tests
 * of bad data work on a scratch copy, overwrite or remove one file, load again and compare the
 * message. The expected messages are part of the contract, so rewording an error in the loader
 * means changing them here too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "content/data/data_file.h"
#include "content/data/game_config.h"
#include "game/audio/fight_music.h"
#include "kit/effects/sound_cues.h"
#include "kit/effects/surface.h"
#include "support/bad_data_file.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// A copy of the build's assets in a scratch folder, so a test can spoil one file.
class ContentDataTest : public ::testing::Test {
 protected:
  // Copies the sounds and just two data files, which keeps each test quick. The tests that load
  // this folder expect an error about the file they spoiled, so that error has to come before any
  // about the files left out.
  void SetUp() override {
    fs::create_directories(assets());
    fs::copy(content::default_assets_dir() / "sounds", assets() / "sounds", fs::copy_options::recursive);
    for (const char* file : {"config.json", "sounds.json"}) {
      fs::copy_file(content::default_assets_dir() / file, assets() / file);
    }
  }

  fs::path assets() const { return scratch_.file("assets"); }
  // The file name is relative to the scratch assets folder, and the test's text stands in for
  // whatever was there.
  void write(const std::string& file, const std::string& text) { scratch_.write("assets/" + file, text); }

  std::string error_of_loading() {
    return testing_support::refusal_of([&] { content::load_content_data(assets()); });
  }

  // GoogleTest builds a new fixture for each test, so each one starts from its own folder and
  // spoiled files do not carry over.
  testing_support::ScratchFolder scratch_{"data"};
};

TEST_F(ContentDataTest, TheBuildsOwnDataLoads) {
  auto data = content::load_content_data(content::default_assets_dir());
  // Guards the index 2 used below; the order of the table matters here, since the menu music is
  // expected in third place.
  ASSERT_GE(data.sounds.size(), 4u);
  EXPECT_EQ(data.sounds[2].name, "mainmenu");
  EXPECT_TRUE(data.sounds[2].loop);
  EXPECT_TRUE(data.sounds[2].music);
  EXPECT_FALSE(data.config.loading_screen.tips.empty());
}

// A model the enemies and the player both draw is read and kept once, not once for each.
TEST_F(ContentDataTest, TheEnemiesGunsAreThePlayersOwnCopies) {
  const auto data = content::load_content_data(content::default_assets_dir());
  const std::map<std::string, std::string> drawn_with = {{"rifle", "Assault Rifle"},
                                                         {"pistol", "Service Pistol"},
                                                         {"smg", "Compact SMG"},
                                                         {"shotgun", "Pump Shotgun"},
                                                         {"sniper", "Sniper Rifle"}};
  for (const auto& [weapon, gun] : drawn_with) {
    SCOPED_TRACE(weapon);
    const auto at =
        std::find_if(data.guns.begin(), data.guns.end(), [&](const kit::GunStats& g) { return g.name == gun; });
    ASSERT_NE(at, data.guns.end());
    // The player's list starts with the knife, then the guns in inventory order.
    const auto index = static_cast<std::size_t>(at - data.guns.begin()) + 1;
    // With the knife at 0, guns[0] is at weapons[1]; the check keeps a shorter weapon list from
    // being read past its end.
    ASSERT_LT(index, data.player_art->weapons.size());
    // Two null pointers would compare equal below and pass for sharing.
    ASSERT_TRUE(data.art->enemy_guns.at(weapon));
    // Compares the addresses, not the contents: a second load of the same file would look
    // identical but cost its memory again.
    EXPECT_EQ(data.art->enemy_guns.at(weapon).get(), data.player_art->weapons[index].get());
  }
}

// A cue without an entry is silence in the fight, with only a log line to say so.
TEST_F(ContentDataTest, TheSoundTableHoldsEveryCueTheFightPlays) {
  const auto data = content::load_content_data(content::default_assets_dir());
  // The pointers lead into data.sounds, which outlives the table and is not changed while it is in
  // use.
  std::map<std::string, const content::SoundData*> table;
  for (const auto& sound : data.sounds) table[sound.name] = &sound;
  std::vector<std::string> wanted;
  for (std::string_view cue :
       {kit::cue::kEnemyShot, kit::cue::kKnife, kit::cue::kReload, kit::cue::kDryFire, kit::cue::kWeaponSwitch,
        kit::cue::kGrenadePin, kit::cue::kGrenadeBounce, kit::cue::kExplosion, kit::cue::kBodyFall,
        kit::cue::kBarkSpotted, kit::cue::kBarkReloading, kit::cue::kBarkGrenade, kit::cue::kBarkHit,
        kit::cue::kHostageCry, kit::cue::kHitTick, kit::cue::kHeartbeat}) {
    wanted.emplace_back(cue);
  }
  for (auto surface :
       {kit::Surface::stone, kit::Surface::metal, kit::Surface::wood, kit::Surface::soft, kit::Surface::character}) {
    // Names are put together from a prefix and the surface's name, so a new surface needs a sound
    // entry for each prefix it is used with. The five surfaces give five impact cues, but four
    // step cues, as character is left out of the steps.
    wanted.push_back(std::string(kit::cue::kImpactPrefix) + std::string(kit::surface_sound_name(surface)));
    if (surface != kit::Surface::character) {
      wanted.push_back(std::string(kit::cue::kStepPrefix) + std::string(kit::surface_sound_name(surface)));
    }
  }
  // A gun carries the full name of its shot sound, so a gun added to the shop is covered without a
  // change here.
  for (const kit::GunStats& gun : data.guns) wanted.push_back(gun.sound);
  for (std::string_view sting :
       {game::fight_music::kWaveStart, game::fight_music::kLevelWin, game::fight_music::kLevelFail}) {
    wanted.emplace_back(sting);
  }
  for (const std::string& cue : wanted) {
    // Has to stop the test before the lookup below: operator[] on a missing name would insert a
    // null pointer, which would then be followed.
    ASSERT_TRUE(table.contains(cue)) << "no entry for the cue \"" << cue << "\"";
    EXPECT_FALSE(table[cue]->loop) << cue << " is a one-shot cue";
  }
  for (std::string_view loop : {game::fight_music::kStoryLoop, game::fight_music::kSurvivalLoop}) {
    ASSERT_TRUE(table.contains(std::string(loop))) << loop;
    EXPECT_TRUE(table[std::string(loop)]->loop && table[std::string(loop)]->music) << loop;
  }
  // The music's stings follow the music volume, the fight's cues the effects volume.
  EXPECT_TRUE(table["level_win"]->music);
  EXPECT_FALSE(table["shot_rifle"]->music);
  // The whole set stays small enough for a phone download.
  std::uintmax_t bytes = 0;
  // The loader has already turned the clip into a path that can be opened from here. A clip used
  // by two entries is counted twice, so the sum can exceed the size on disk but not fall short of
  // it; the limit is 6291456 bytes.
  for (const auto& sound : data.sounds) bytes += fs::file_size(sound.clip);
  EXPECT_LT(bytes, 6u * 1024 * 1024);
}

TEST_F(ContentDataTest, ABadSoundTableIsRefusedWithOneLineNamingTheFileAndField) {
  // Starts with a comma because each case's entry goes in front of it: that entry becomes
  // sounds[0], and back, mainmenu and healthup follow as 1, 2 and 3. Those three are valid, so
  // whatever is refused comes from the first entry.
  const std::string rest = R"(,
    { "name": "back", "clip": "sounds/back.wav", "volume": 1.0, "loop": false },
    { "name": "mainmenu", "clip": "sounds/mainmenu.wav", "volume": 0.6, "loop": true },
    { "name": "healthup", "clip": "sounds/healthup.wav", "volume": 1.0, "loop": false })";
  struct Case {
    std::string first_entry;
    std::string expected;
  };
  // Mostly one fault in an otherwise good entry. Two cases are faulty only in company: "click" is
  // a valid name but leaves the required buttonclick missing, and "back" clashes with the entry
  // after it, which is why that message names sounds[1]. Where the expected text stops after the
  // field, the reason that follows is left open.
  const Case cases[] = {
      {R"({ "name": "buttonclick", "clip": "sounds/buttonclick.wav", "volume": "loud", "loop": false })",
       "assets/sounds.json: field \"sounds[0].volume\": expected a number from 0 to 1, found \"loud\""},
      {R"({ "name": "buttonclick", "clip": "sounds/buttonclick.wav", "volume": 1.5, "loop": false })",
       "assets/sounds.json: field \"sounds[0].volume\": expected a number from 0 to 1, found 1.5"},
      {R"({ "name": "buttonclick", "clip": "sounds/buttonclick.wav", "volume": 1.0 })",
       "assets/sounds.json: field \"sounds[0].loop\": is missing"},
      {R"({ "name": "", "clip": "sounds/buttonclick.wav", "volume": 1.0, "loop": false })",
       "assets/sounds.json: field \"sounds[0].name\": expected a non-empty text"},
      {R"({ "name": "buttonclick", "clip": "sounds/none.wav", "volume": 1.0, "loop": false })",
       "assets/sounds.json: field \"sounds[0].clip\": no such file \"sounds/none.wav\""},
      {R"({ "name": "buttonclick", "clip": "../config.json", "volume": 1.0, "loop": false })",
       "assets/sounds.json: field \"sounds[0].clip\": expected a path inside the assets folder, found "
       "\"../config.json\""},
      {R"({ "name": "buttonclick", "clip": "config.json", "volume": 1.0, "loop": false })",
       "assets/sounds.json: field \"sounds[0].clip\": "},
      {R"({ "name": "click", "clip": "sounds/buttonclick.wav", "volume": 1.0, "loop": false })",
       "assets/sounds.json: field \"sounds\": has no entry named \"buttonclick\""},
      {R"({ "name": "back", "clip": "sounds/buttonclick.wav", "volume": 1.0, "loop": false })",
       "assets/sounds.json: field \"sounds[1].name\": \"back\" is already the name of sounds[0]"},
      {R"({ "name": "buttonclick", "clip": "sounds/buttonclick.wav", "volume": 1.0, "loop": false, "bus": "voice" })",
       "assets/sounds.json: field \"sounds[0].bus\": must be \"music\" or \"effects\", not \"voice\""},
      {R"({ "name": "buttonclick", "clip": "sounds/buttonclick.wav", "volume": 1.0, "loop": false, "priority": 101 })",
       "assets/sounds.json: field \"sounds[0].priority\": expected a whole number from 0 to 100"},
      {R"({ "name": "buttonclick", "clip": "sounds/buttonclick.wav", "volume": 1.0, "loop": false, "range": 0 })",
       "assets/sounds.json: field \"sounds[0].range\": expected a number from 1 to 1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first_entry);
    write("sounds.json", "{ \"sounds\": [ " + c.first_entry + rest + " ] }");
    const std::string error = error_of_loading();
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // message begins with the expected text.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

TEST_F(ContentDataTest, BrokenOrMissingFilesAreNamed) {
  // The files are spoiled one after another in the same folder. Each write replaces the whole of
  // config.json, so no step inherits the fault of the one before.
  write("config.json", R"({ "loading_screen": { "min_seconds": 0.5, "tips": [] } })");
  EXPECT_EQ(error_of_loading(),
            "assets/config.json: field \"loading_screen.tips\": expected at least 1 entries, found 0");
  write("config.json", "{ \"loading_screen\": ");
  // What follows the colon is the parser's own wording and is not pinned down.
  EXPECT_EQ(error_of_loading().rfind("assets/config.json: is not valid JSON: ", 0), 0u) << error_of_loading();
  fs::remove(assets() / "config.json");
  EXPECT_EQ(error_of_loading(), "assets/config.json: cannot be read");
  // Valid JSON of the wrong shape, written anew after the removal above; having no field to name,
  // the message speaks of the top level.
  write("config.json", "[1, 2]");
  EXPECT_EQ(error_of_loading(), "assets/config.json: the top level: expected an object, found [1,2]");
}

TEST_F(ContentDataTest, ASpoiledClipIsRefusedAtLoadNotAtFirstPlay) {
  // Sixteen bytes with the right opening tags but only four after WAVE, too few for even one chunk
  // header of eight. The table still names the file correctly, so the fault can come to light only
  // by reading the clip, and it is reported at the entry that uses it, sounds[1].
  scratch_.write("assets/sounds/back.wav", "RIFF....WAVEjunk");
  const std::string error = error_of_loading();
  EXPECT_EQ(error, "assets/sounds.json: field \"sounds[1].clip\": sounds/back.wav: has no format chunk");
}

// The pictures and the people's models are read beside the data files: a spoiled one still stops
// the load with the one line that names it.
TEST_F(ContentDataTest, ASpoiledPictureOrModelIsNamedThoughReadOnAThreadOfItsOwn) {
  struct Case {
    std::string file;
    std::string expected_start;
  };
  const Case cases[] = {
      {"sprites/cash.png", "assets/sprites/cash.png: is cut short"},
      {"models/characters/enemy_scout.glb", "assets/models/characters/enemy_scout.glb: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // A new folder for each case, as the first spoiled file would otherwise still be there for the
    // second. The fixture's own copy lacks the pictures and models, so the full assets are copied.
    const testing_support::ScratchFolder scratch("spoiled-art");
    const fs::path copy = scratch.file("assets");
    fs::copy(content::default_assets_dir(), copy, fs::copy_options::recursive);
    // The file cut to its first 40 bytes: its header is there, the rest is missing.
    std::ifstream in(copy / c.file, std::ios::binary);
    std::string head(40, '\0');
    in.read(head.data(), 40);
    // The first bytes must be read before the same file is opened below with trunc, which empties
    // it.
    in.close();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the loader opens the file. Writing a std::string goes by its length, so zero bytes in the
    // header are kept.
    std::ofstream(copy / c.file, std::ios::binary | std::ios::trunc) << head;
    const std::string error = testing_support::refusal_of([&] { content::load_content_data(copy); });
    EXPECT_EQ(error.rfind(c.expected_start, 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

}  // namespace
