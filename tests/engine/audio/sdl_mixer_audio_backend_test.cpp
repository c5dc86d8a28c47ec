// The SDL_mixer backend on SDL's dummy driver: no sound device needed.

#include "engine/audio/audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/deferred_output_audio_backend.h"
#include "engine/audio/wav_file.h"
#include "engine/log/log.h"
#include "wav_fixture.h"

namespace eng {
namespace {

using namespace audio_test;

class SdlMixerAudioBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    log_.add_sink(sink_);
    backend_ = make_sdl_mixer_audio_backend(log_);
    if (!backend_) {
      std::string why = sink_->lines().empty() ? "no reason logged" : sink_->lines().back().text;
      GTEST_SKIP() << "SDL_mixer output did not open: " << why;
    }
    // One second of stereo at 22050 Hz, resampled by SDL_mixer to the device rate.
    const std::string path = dir_.write("tone.wav", build_wav({.channels = 2, .frames = 22050}));
    clip_ = backend_->load_clip(path);
    ASSERT_NE(clip_, nullptr);
  }

  // The volume SDL_mixer holds for the one channel playing, or -1 when not exactly one plays.
  static int volume_of_only_playing_channel() {
    int found = -1;
    int playing = 0;
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
      if (Mix_Playing(channel)) {
        ++playing;
        found = Mix_Volume(channel, -1);
      }
    }
    return playing == 1 ? found : -1;
  }

  // A voice's volume on its channel: under the mix's headroom, which the output limiter makes up.
  static int channel_volume(float volume) {
    return static_cast<int>(std::lround(volume * kMixHeadroom * MIX_MAX_VOLUME));
  }

  TempDir dir_;
  Log log_;
  std::shared_ptr<CaptureSink> sink_ = std::make_shared<CaptureSink>();
  std::unique_ptr<AudioBackend> backend_;
  std::shared_ptr<AudioClip> clip_;
};

TEST_F(SdlMixerAudioBackendTest, PlaysAClipUntilStopped) {
  EXPECT_DOUBLE_EQ(clip_->length_seconds, 1.0);
  EXPECT_EQ(clip_->channels, 2);
  ASSERT_NE(clip_->native, nullptr);

  const VoiceId voice = backend_->play(clip_, 1.0f, true);
  ASSERT_NE(voice, 0u);
  EXPECT_TRUE(backend_->is_playing(voice));
  backend_->stop(voice);
  EXPECT_FALSE(backend_->is_playing(voice));
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlMixerAudioBackendTest, StaleVoiceCannotTouchTheSoundNowOnItsChannel) {
  // The old voice's channel is freed either by stopping it or by its sound ending inside the
  // mixer (halting the channel directly stands in for a clip reaching its end).
  for (bool ended_in_mixer : {false, true}) {
    SCOPED_TRACE(ended_in_mixer ? "ended in the mixer" : "stopped");
    const VoiceId old_voice = backend_->play(clip_, 1.0f, false);
    if (ended_in_mixer) {
      Mix_HaltChannel(-1);
    } else {
      backend_->stop(old_voice);
    }
    const VoiceId new_voice = backend_->play(clip_, 1.0f, true);  // takes the freed channel
    ASSERT_NE(new_voice, old_voice);

    backend_->stop(old_voice);
    backend_->set_volume(old_voice, 0.0f);
    EXPECT_TRUE(backend_->is_playing(new_voice));
    EXPECT_FALSE(backend_->is_playing(old_voice));
    EXPECT_EQ(volume_of_only_playing_channel(), channel_volume(1.0f));
    backend_->stop(new_voice);
  }
}

TEST_F(SdlMixerAudioBackendTest, GrowsChannelsForManyVoices) {
  std::vector<VoiceId> voices;
  for (int i = 0; i < 40; ++i) voices.push_back(backend_->play(clip_, 0.5f, true));
  for (VoiceId voice : voices) EXPECT_TRUE(backend_->is_playing(voice)) << voice;
  EXPECT_EQ(std::set<VoiceId>(voices.begin(), voices.end()).size(), voices.size());
  EXPECT_EQ(Mix_Playing(-1), 40);
}

TEST_F(SdlMixerAudioBackendTest, VolumesMapOntoTheMixer) {
  const VoiceId voice = backend_->play(clip_, 0.25f, true);
  EXPECT_EQ(volume_of_only_playing_channel(), channel_volume(0.25f));
  backend_->set_volume(voice, 0.5f);
  EXPECT_EQ(volume_of_only_playing_channel(), channel_volume(0.5f));

  backend_->set_master_volume(0.75f);
  EXPECT_FLOAT_EQ(backend_->master_volume(), 0.75f);
  EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME * 3 / 4);
  EXPECT_EQ(volume_of_only_playing_channel(), channel_volume(0.5f));  // the voice keeps its own
}

TEST_F(SdlMixerAudioBackendTest, PanIsKeptPerVoiceAndAStaleVoiceCannotMoveTheNewOne) {
  const VoiceId left = backend_->play(clip_, 1.0f, false, -0.6f);
  EXPECT_FLOAT_EQ(backend_->voice_pan(left), -0.6f);
  backend_->set_pan(left, 2.0f);  // held to the right edge
  EXPECT_FLOAT_EQ(backend_->voice_pan(left), 1.0f);
  backend_->stop(left);
  EXPECT_FLOAT_EQ(backend_->voice_pan(left), 0.0f);
  const VoiceId centre = backend_->play(clip_, 0.5f, true);  // takes the freed channel
  backend_->set_pan(left, -1.0f);
  EXPECT_FLOAT_EQ(backend_->voice_pan(centre), 0.0f);
  EXPECT_FLOAT_EQ(backend_->voice_volume(centre), 0.5f);
  EXPECT_FLOAT_EQ(backend_->voice_volume(left), 0.0f);
}

TEST_F(SdlMixerAudioBackendTest, UnloadableClipLogsOneErrorNamingTheFile) {
  sink_->clear();
  const std::string path = dir_.path_of("missing.wav");
  EXPECT_EQ(backend_->load_clip(path), nullptr);
  ASSERT_EQ(sink_->lines().size(), 1u);
  EXPECT_EQ(sink_->lines()[0].level, LogLevel::error);
  EXPECT_NE(sink_->lines()[0].text.find(path), std::string::npos);
}

// The output that starts silent and is handed this mixer later (the window's, after its first
// frame): a clip loaded while silent gains the mixer's samples, and the music started then sounds
// on one of the mixer's channels under the handle given out before.
TEST_F(SdlMixerAudioBackendTest, ADeferredOutputMovesItsClipsAndMusicOntoTheMixer) {
  clip_.reset();
  DeferredOutputAudioBackend deferred(log_);
  std::shared_ptr<AudioClip> music_clip = deferred.load_clip(dir_.write("music.wav", build_wav({.frames = 44100})));
  ASSERT_NE(music_clip, nullptr);
  const VoiceId music = deferred.play(music_clip, 0.5f, true);
  ASSERT_NE(music, 0u);
  EXPECT_EQ(music_clip->native, nullptr);
  EXPECT_EQ(Mix_Playing(-1), 0);

  deferred.open(std::move(backend_));
  EXPECT_NE(music_clip->native, nullptr);
  EXPECT_TRUE(deferred.is_playing(music));
  EXPECT_EQ(volume_of_only_playing_channel(), channel_volume(0.5f));
  deferred.stop(music);
  EXPECT_EQ(Mix_Playing(-1), 0);
}

}  // namespace
}  // namespace eng
