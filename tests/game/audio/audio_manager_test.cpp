/*
 * Checks the audio manager and the slider component that drives its music volume, in a real engine
 * world with a capturing log. Each test builds a manager from a list of sounds; on waking, the
 * manager gives every entry a player of its own, and the tests then act by sound name and inspect
 * the players by index. Time moves only when a test runs frames, so clip ends and scene changes
 * fall at known moments. The manager is reached through a static Instance, and a second one must
 * give way to the first.
 */
#include <gtest/gtest.h>

#include "content/data/game_config.h"
#include "engine/audio/audio_player.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/ui/widgets.h"
#include "game/audio/audio_manager.h"
#include "support/require.h"

namespace {

using game::AudioManager;

class AudioManagerTest : public ::testing::Test {
 protected:
  // The sink is attached before the world is built, so lines logged during the world's
  // construction are captured too. The clip library comes last because it needs the world's audio.
  AudioManagerTest() : log_(std::make_shared<eng::Log>()), capture_(std::make_shared<eng::CaptureSink>()) {
    log_->add_sink(capture_);
    world_ = std::make_unique<eng::World>(log_);
    clips_ = std::make_unique<eng::ClipLibrary>(world_->audio());
  }

  std::shared_ptr<eng::AudioClip> clip(const std::string& name) {
    return clips_->get((content::default_assets_dir() / "sounds" / (name + ".wav")).string());
  }

  // A manager with the given entries: {name, clip file, volume, loop}.
  AudioManager& make_manager(std::vector<game::Sound> sounds) {
    AudioManager* manager = nullptr;
    // The entries are filled in inside the building block so that they are there when the
    // component wakes; players are made at waking, from the list as it is then. The world owns the
    // manager, and the returned reference is good only while its object lives.
    world_->building([&] {
      manager = &world_->create("AudioManager").add_component<AudioManager>();
      manager->sounds = std::move(sounds);
    });
    return *manager;
  }

  // The source stays empty here; the manager fills it when it wakes.
  game::Sound sound(std::string name, std::string file, float volume, bool loop) {
    return {.name = std::move(name), .clip = clip(file), .volume = volume, .loop = loop, .source = {}};
  }

  // Fails with the sound's index when the entry has no player, instead of dereferencing null. An
  // index past the end throws from at().
  eng::AudioPlayer& player(AudioManager& m, std::size_t index) {
    return testing_support::require(m.sounds.at(index).source.get(), "the player of sound " + std::to_string(index));
  }

  // Members are destroyed in reverse order, so the clip library goes before the world whose audio
  // it was built on.
  std::shared_ptr<eng::Log> log_;
  std::shared_ptr<eng::CaptureSink> capture_;
  std::unique_ptr<eng::World> world_;
  std::unique_ptr<eng::ClipLibrary> clips_;
};

TEST_F(AudioManagerTest, WakingCreatesOnePlayerPerEntryWithItsSettingsAndPlaysNothing) {
  auto& m = make_manager({sound("click", "buttonclick", 0.8f, false), sound("music", "mainmenu", 0.3f, true)});
  ASSERT_EQ(AudioManager::Instance.get(), &m);
  ASSERT_TRUE(m.sounds[0].source);
  ASSERT_TRUE(m.sounds[1].source);
  EXPECT_FLOAT_EQ(player(m, 0).volume(), 0.8f);
  EXPECT_FALSE(player(m, 0).loop);
  EXPECT_FLOAT_EQ(player(m, 1).volume(), 0.3f);
  EXPECT_TRUE(player(m, 1).loop);
  EXPECT_FALSE(player(m, 0).is_playing());
  EXPECT_FALSE(player(m, 1).is_playing());
  EXPECT_TRUE(m.object().kept_across_loads());
}

// Tells a restart from a play that was ignored, and from one that added a voice, purely by when
// the sound ends.
TEST_F(AudioManagerTest, PlayingAnEntryThatIsPlayingRestartsItWithoutASecondVoice) {
  auto& m = make_manager({sound("heal", "healthup", 1.0f, false)});
  m.Play("heal");
  world_->run_frames(12, 1.0 / 60.0);  // 0.2 s of the 0.6 s clip
  m.Play("heal");
  // Restarted: still playing 0.5 s later, which a voice started 0.7 s ago would not be.
  world_->run_frames(30, 1.0 / 60.0);
  EXPECT_TRUE(player(m, 0).is_playing());
  // Now 0.7 s after the restart, past the 0.6 s clip, so the player must have stopped.
  world_->run_frames(12, 1.0 / 60.0);
  EXPECT_FALSE(player(m, 0).is_playing());
}

TEST_F(AudioManagerTest, MasterVolumeReplacesEveryEntryVolumeAndLogsIt) {
  auto& m = make_manager({sound("click", "buttonclick", 0.2f, false), sound("music", "mainmenu", 0.9f, true)});
  m.SetMasterVolume(0.5f);
  // The volume change is logged at error level, with three spaces before the number.
  EXPECT_TRUE(capture_->contains(eng::LogLevel::error, "Volume   0.5"));
  EXPECT_FLOAT_EQ(player(m, 0).volume(), 0.5f);
  EXPECT_FLOAT_EQ(player(m, 1).volume(), 0.5f);
  // A later change by name touches only that entry; the master value is not applied again on top,
  // or 0.045 would read 0.0225.
  m.SetBgMusicVolume("music", 0.045f);
  EXPECT_FLOAT_EQ(player(m, 1).volume(), 0.045f);
  EXPECT_FLOAT_EQ(player(m, 0).volume(), 0.5f);
}

// Both entries get a player, but play, volume and stop by name all reach index 0 only.
TEST_F(AudioManagerTest, TheFirstOfTwoEntriesWithTheSameNameIsTheOneUsed) {
  auto& m = make_manager({sound("cue", "buttonclick", 1.0f, false), sound("cue", "back", 1.0f, false)});
  m.Play("cue");
  EXPECT_TRUE(player(m, 0).is_playing());
  EXPECT_FALSE(player(m, 1).is_playing());
  m.SetBgMusicVolume("cue", 0.25f);
  EXPECT_FLOAT_EQ(player(m, 0).volume(), 0.25f);
  EXPECT_FLOAT_EQ(player(m, 1).volume(), 1.0f);
  m.Stop("cue");
  EXPECT_FALSE(player(m, 0).is_playing());
}

TEST_F(AudioManagerTest, UnknownNamesDoNothingAndLogNothing) {
  auto& m = make_manager({sound("click", "buttonclick", 1.0f, false)});
  // Cleared after the manager is made, so that only lines from the three calls below count.
  capture_->clear();
  m.Play("Click");  // names are case-sensitive
  m.Stop("nothing");
  m.SetBgMusicVolume("nothing", 0.1f);
  EXPECT_FALSE(player(m, 0).is_playing());
  EXPECT_FLOAT_EQ(player(m, 0).volume(), 1.0f);
  EXPECT_TRUE(capture_->lines().empty());
}

TEST_F(AudioManagerTest, ALaterManagerRemovesItselfAndTheFirstSurvivesSceneLoads) {
  world_->scenes().add("A", [&](eng::World&) { make_manager({sound("click", "buttonclick", 1.0f, false)}); });
  world_->scenes().add("B", [&](eng::World&) { make_manager({sound("other", "back", 1.0f, false)}); });
  world_->load_scene_now(0);
  AudioManager* first = AudioManager::Instance.get();
  ASSERT_NE(first, nullptr);
  // This load is only a request, unlike load_scene_now above. The two frames give it time to
  // happen and the later manager time to be gone.
  world_->load_scene("B");
  world_->run_frames(2, 1.0 / 60.0);
  EXPECT_EQ(AudioManager::Instance.get(), first);
  EXPECT_EQ(world_->find_components<AudioManager>().size(), 1u);
  EXPECT_NE(first->find("click"), nullptr);
  // The later manager's entries are dropped with it, not merged into the first one's list.
  EXPECT_EQ(first->find("other"), nullptr);
}

TEST_F(AudioManagerTest, BgMusicSliderDrivesTheNamedSoundEveryFrame) {
  auto& m = make_manager({sound("music", "mainmenu", 1.0f, true)});
  eng::Slider* slider = nullptr;
  world_->building([&] {
    auto& o = world_->create("MusicSlider");
    slider = &o.add_component<eng::Slider>();
    // Set silently, so no change notice goes out: the 0.4 must reach the sound because the
    // component reads the slider each frame.
    slider->set_value_silently(0.4f);
    o.add_component<game::BgMusicValueChange>().musicName = "music";
  });
  world_->frame(1.0 / 60.0);
  EXPECT_FLOAT_EQ(player(m, 0).volume(), 0.4f);
  // Another volume setting is overridden on the next frame while the slider is there.
  m.SetBgMusicVolume("music", 0.9f);
  world_->frame(1.0 / 60.0);
  EXPECT_FLOAT_EQ(player(m, 0).volume(), 0.4f);
  // While the slider exists, moving it is the only lasting way to change this sound's volume.
  slider->set_value(0.7f);
  world_->frame(1.0 / 60.0);
  EXPECT_FLOAT_EQ(player(m, 0).volume(), 0.7f);
}

TEST_F(AudioManagerTest, BgMusicValueChangeWithoutSliderOrManagerDoesNothing) {
  // This object has neither a slider nor a manager to talk to. The second one below has a slider,
  // so only the manager is missing there.
  world_->building([&] { world_->create("NoSlider").add_component<game::BgMusicValueChange>().musicName = "music"; });
  EXPECT_NO_FATAL_FAILURE(world_->run_frames(3, 1.0 / 60.0));
  world_->building([&] {
    auto& o = world_->create("SliderOnly");
    o.add_component<eng::Slider>().set_value_silently(0.3f);
    o.add_component<game::BgMusicValueChange>().musicName = "music";
  });
  world_->run_frames(3, 1.0 / 60.0);
  // The log is not cleared in this test, so even the world's set-up must have logged nothing.
  EXPECT_TRUE(capture_->lines().empty());
}

}  // namespace
