// The fight heard through the developer console, as a tester would: the bot fights level 20
// headless while `sound` lists the cues playing, each with the gain and pan the listener hears.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "process.h"
#include "support/console_output.h"
#include "support/scratch_folder.h"

namespace {

using testing_support::run_korvalent;

// One cue as the console printed it at the moment of a "sound" command, not a whole sound from
// start to end.
struct HeardCue {
  std::string name;
  float gain = 0.0f;
  float pan = 0.0f;
  bool placed = false;  // in the world, with a distance
  // Stays 0 for a cue at the ears, so a test for a small distance takes those in as well.
  float distance = 0.0f;
};

// Every "cue NAME: gain G, pan P, distance D m | at the ears, priority N" line of the output.
std::vector<HeardCue> heard_cues(const std::string& out) {
  // Group 4 is the whole choice between a distance and "at the ears"; group 5 is the number and
  // matches only for a distance. The number groups let an exponent through, as very small gains
  // may be printed with one.
  static const std::regex line(
      R"(^cue ([a-z_]+): gain ([-0-9.e+]+), pan ([-0-9.e+]+), (distance ([-0-9.e+]+) m|at the ears), priority \d+$)");
  std::vector<HeardCue> cues;
  std::istringstream in(out);
  for (std::string text; std::getline(in, text);) {
    std::smatch m;
    // Other output is passed over silently. If the printed form changed, the list would come back
    // empty, so callers need a check that something was heard.
    if (!std::regex_match(text, m, line)) continue;
    HeardCue cue{m[1], std::stof(m[2]), std::stof(m[3]), m[5].matched, m[5].matched ? std::stof(m[5]) : 0.0f};
    cues.push_back(cue);
  }
  return cues;
}

// Takes a snapshot every half second of game time: 40 times covers 20 seconds. A cue that starts
// and ends between two snapshots is not seen.
std::string sample_sounds(int times) {
  std::string commands;
  for (int i = 0; i < times; ++i) commands += "wait 0.5\nsound\n";
  return commands;
}

class SoundFlowTest : public ::testing::Test {
 protected:
  // Loads level 20 with the bot playing, then runs the given commands. The fixed part ends with a
  // newline, so they start on a line of their own.
  testing_support::ProcessResult fight_level_20(const std::string& then) {
    return run_korvalent({"--headless", "--console", "--seed", "7", "--save-dir", scratch_.file("save").string()},
                         "frames 5\n"
                         "let sceneToLoad 1\n"
                         "let selectedLevel 20\n"
                         "load Gameplay\n"
                         "frames 3\n"
                         "god on\n"
                         "bot on\n" +
                             then);
  }
  testing_support::ScratchFolder scratch_{"sound"};
};

TEST_F(SoundFlowTest, TheBotsFightOnLevelTwentyIsHeardWithGainFallingWithDistance) {
  const auto result = fight_level_20(sample_sounds(40));
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::vector<HeardCue> cues = heard_cues(result.out);
  ASSERT_FALSE(cues.empty()) << result.out;

  std::set<std::string> kinds;
  // Cuts the name after its first underscore: "shot_enemy" and "shot_pistol" both count as
  // "shot_".
  for (const HeardCue& c : cues) kinds.insert(c.name.substr(0, c.name.find('_') + 1));
  for (const char* kind : {"shot_", "impact_", "step_"}) {
    EXPECT_TRUE(kinds.contains(kind)) << "no " << kind << " cue was heard:\n" << result.out;
  }

  // Holds pointers into cues, which is const and outlives the map, so they stay valid.
  std::map<std::string, std::vector<const HeardCue*>> placed_by_name;
  for (const HeardCue& c : cues) {
    SCOPED_TRACE(c.name);
    EXPECT_GT(c.gain, 0.0f);
    EXPECT_LE(c.gain, 1.0f);
    EXPECT_GE(c.pan, -1.0f);
    EXPECT_LE(c.pan, 1.0f);
    if (!c.placed) continue;
    // Beyond the 2 m reference the gain is at most the reference over the distance.
    if (c.distance > 2.0f) {
      // At 8 m the gain may be at most 2 / 8 = 0.25. The small allowance covers the rounding of
      // printed numbers.
      EXPECT_LE(c.gain, 2.0f / c.distance + 1e-4f) << c.distance;
    }
    placed_by_name[c.name].push_back(&c);
  }
  // The same cue further away is never louder, and some cue is heard both near and far.
  bool near_and_far = false;
  for (auto& [name, list] : placed_by_name) {
    // Once sorted by distance, comparing neighbours is enough to show that the gain never rises
    // along the whole list.
    std::sort(list.begin(), list.end(), [](const HeardCue* a, const HeardCue* b) { return a->distance < b->distance; });
    for (std::size_t i = 1; i < list.size(); ++i) {
      EXPECT_GE(list[i - 1]->gain + 1e-4f, list[i]->gain)
          << name << " at " << list[i - 1]->distance << " m and " << list[i]->distance << " m";
    }
    // The front is the nearest and the back the farthest. The gain must also drop below half,
    // because a constant gain would pass the neighbour check above.
    if (list.front()->distance < 3.0f && list.back()->distance > 8.0f &&
        list.back()->gain < 0.5f * list.front()->gain) {
      near_and_far = true;
    }
  }
  EXPECT_TRUE(near_and_far) << result.out;
  // The enemies fire from around the player: some shots come from one side.
  EXPECT_TRUE(std::any_of(cues.begin(), cues.end(), [](const HeardCue& c) {
    // The absolute value accepts either side, left or right.
    return c.name == "shot_enemy" && std::abs(c.pan) > 0.3f;
  })) << result.out;
}

TEST_F(SoundFlowTest, TheEffectsVolumeTurnsTheFightDownAndTheMusicStays) {
  const auto result = fight_level_20(sample_sounds(8) + "sound music_story\nsetting effects_volume 0.5\n" +
                                     sample_sounds(8) + "sound music_story\n");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  // The console's answer to the setting splits the output: the snapshots before it are at full
  // volume, those after it at half.
  const std::string before = result.out.substr(0, result.out.find("effects_volume = 0.5"));
  const std::string after = testing_support::from_line_starting(result.out, "effects_volume = 0.5");
  ASSERT_FALSE(after.empty()) << result.out;
  // The player's own gun, at the ears' distance, plays at its table volume times the effects volume.
  auto own_shot_gains = [](const std::string& text) {
    // A set, since the same shot can show up in many snapshots; equal gains fold into one.
    std::set<float> gains;
    for (const HeardCue& c : heard_cues(text)) {
      if (c.name == "shot_pistol" && c.distance < 0.5f) gains.insert(c.gain);
    }
    return gains;
  };
  // Comparing whole sets demands that the pistol was heard at least once and at no other gain.
  // With the effects volume at 0.5, 0.7 becomes 0.35.
  EXPECT_EQ(own_shot_gains(before), std::set<float>{0.7f}) << before;
  EXPECT_EQ(own_shot_gains(after), std::set<float>{0.35f}) << after;
  // The music line must read the same on both sides of the setting. Its 0.35 is the music's own
  // volume and only happens to equal the halved pistol gain.
  EXPECT_TRUE(testing_support::has_line(before, "music_story: playing, volume 0.35, global volume 1")) << before;
  EXPECT_TRUE(testing_support::has_line(after, "music_story: playing, volume 0.35, global volume 1")) << after;
}

TEST_F(SoundFlowTest, EachModeHasItsMusicAndTheStingsMarkAWaveAndAClearedLevel) {
  const auto survival =
      run_korvalent({"--headless", "--console", "--seed", "7", "--save-dir", scratch_.file("survival").string()},
                    "frames 5\nlet sceneToLoad 2\nload Gameplay\nframes 3\ngod on\n"
                    "sound music_survival\nsound music_story\n" +
                        sample_sounds(12) + "load Main_Menu\nframes 3\nsound music_survival\n");
  ASSERT_EQ(survival.exit_code, 0) << survival.err;
  EXPECT_TRUE(testing_support::has_line(survival.out, "music_survival: playing, volume 0.35, global volume 1"))
      << survival.out;
  EXPECT_TRUE(testing_support::has_line(survival.out, "music_story: stopped, volume 0.35, global volume 1"));
  const std::vector<HeardCue> heard = heard_cues(survival.out);
  // The sting has to be playing at one of the 12 snapshots, which are taken from the start of
  // survival over six seconds.
  EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), [](const HeardCue& c) { return c.name == "wave_start"; }))
      << survival.out;
  // Only the part after the return to the menu counts, because the same music was reported as
  // playing earlier in this output.
  const std::string left = testing_support::from_line_starting(survival.out, "loading Main_Menu");
  EXPECT_TRUE(testing_support::has_line(left, "music_survival: stopped, volume 0.35, global volume 1")) << left;

  const auto story = fight_level_20("wait 1\nsound music_story\nkill all\nframes 2\nsound\nsound music_story\n");
  ASSERT_EQ(story.exit_code, 0) << story.err;
  EXPECT_TRUE(testing_support::has_line(story.out, "music_story: playing, volume 0.35, global volume 1")) << story.out;
  // The bare "sound" command comes after the kill, so cutting at its list leaves out the earlier
  // line that says the story music plays.
  const std::string cleared = testing_support::from_line_starting(story.out, "cues:");
  // Stops before the priority, so this check does not depend on that number.
  EXPECT_NE(cleared.find("cue level_win: gain 0.8, pan 0, at the ears"), std::string::npos) << story.out;
  EXPECT_TRUE(testing_support::has_line(cleared, "music_story: stopped, volume 0.35, global volume 1")) << cleared;
}

}  // namespace
