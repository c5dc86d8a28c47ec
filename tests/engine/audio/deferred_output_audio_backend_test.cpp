// The output that starts silent and moves onto its device later: what was loaded and what still
// plays carries over, and every voice handle keeps reaching its own sound.

#include "engine/audio/deferred_output_audio_backend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "wav_fixture.h"

namespace eng {
namespace {

using namespace audio_test;

// Loads both clips while the backend has no device yet, so each test decides when, and with what,
// to call open(). backend_ is built from log_ and therefore has to be declared after it.
class DeferredOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log_.add_sink(sink_);
    // Half a second of mono, and two seconds for the voices that must outlast a few frames.
    short_clip_ = backend_.load_clip(dir_.write("short.wav", build_wav({.frames = 11025})));
    long_clip_ = backend_.load_clip(dir_.write("long.wav", build_wav({.frames = 44100})));
    ASSERT_NE(short_clip_, nullptr);
    ASSERT_NE(long_clip_, nullptr);
  }

  TempDir dir_;
  Log log_;
  std::shared_ptr<CaptureSink> sink_ = std::make_shared<CaptureSink>();
  DeferredOutputAudioBackend backend_{log_};
  std::shared_ptr<AudioClip> short_clip_;
  std::shared_ptr<AudioClip> long_clip_;
};

// Starts four voices before any device exists, lets time pass, then opens one and checks which
// voices survive. Opening must not revive a voice that ended or was stopped while the output was
// silent.
TEST_F(DeferredOutputTest, OnlyWhatStillPlaysMovesToTheDeviceWithItsVolumeAndPan) {
  struct Case {
    const char* name;
    bool loop;
    bool use_short_clip;
    bool stop_before_open;
    bool plays_after_open;
  };
  const std::vector<Case> cases = {
      {"music looping past its end", true, true, false, true},
      {"a long sound still sounding", false, false, false, true},
      {"a short sound that ended", false, true, false, false},
      {"a sound stopped before the device came", false, false, true, false},
  };
  std::vector<VoiceId> voices;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    // Volume and pan differ per voice (0.2 and -0.5 for the first, 0.3 and -0.25 for the second),
    // so settings swapped between two voices during the move would show.
    const float volume = 0.2f + 0.1f * static_cast<float>(i);
    const float pan = -0.5f + 0.25f * static_cast<float>(i);
    voices.push_back(backend_.play(c.use_short_clip ? short_clip_ : long_clip_, volume, c.loop, pan));
    ASSERT_NE(voices.back(), 0u) << c.name;
    if (c.stop_before_open) backend_.stop(voices.back());
  }
  // At 0.75 s the short one-shot ended at 0.5 s, the short loop has wrapped round, and the long
  // clip has 1.25 s left.
  backend_.advance(0.75);  // past the short clip's end
  ASSERT_FALSE(backend_.device_open());
  // A second silent backend plays the part of the device, so the move is tested without sound
  // hardware.
  backend_.open(make_silent_audio_backend(log_));
  ASSERT_TRUE(backend_.device_open());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(backend_.is_playing(voices[i]), c.plays_after_open) << c.name;
    if (!c.plays_after_open) continue;
    EXPECT_FLOAT_EQ(backend_.voice_volume(voices[i]), 0.2f + 0.1f * static_cast<float>(i)) << c.name;
    EXPECT_FLOAT_EQ(backend_.voice_pan(voices[i]), -0.5f + 0.25f * static_cast<float>(i)) << c.name;
  }
  // The moved voices go on under the handles given out before: a change reaches the device.
  backend_.set_volume(voices[0], 0.9f);
  EXPECT_FLOAT_EQ(backend_.voice_volume(voices[0]), 0.9f);
  backend_.stop(voices[1]);
  EXPECT_FALSE(backend_.is_playing(voices[1]));
  EXPECT_TRUE(backend_.is_playing(voices[0]));
}

// Handles must stay unique across the silent output and the device, although each numbers its
// voices by itself. If two sounds shared a handle, a stop meant for one could reach the other, so
// the test stops a new voice and then an old one and looks at the rest each time.
TEST_F(DeferredOutputTest, VoicesBegunAfterTheDeviceOpenedNeverShareAHandleWithEarlierOnes) {
  const VoiceId music = backend_.play(long_clip_, 0.5f, true);
  const VoiceId click = backend_.play(short_clip_, 1.0f, false);
  backend_.open(make_silent_audio_backend(log_));
  // The device counts its own voices from 1, as the silent output did.
  const VoiceId shot = backend_.play(short_clip_, 0.7f, false);
  const VoiceId step = backend_.play(short_clip_, 0.3f, false);
  ASSERT_NE(shot, 0u);
  EXPECT_NE(shot, music);
  EXPECT_NE(shot, click);
  EXPECT_NE(step, music);
  EXPECT_NE(step, shot);
  EXPECT_FLOAT_EQ(backend_.voice_volume(shot), 0.7f);

  backend_.stop(shot);
  EXPECT_TRUE(backend_.is_playing(music)) << "stopping a new voice stopped an old one";
  // No time is advanced in this test, so even the half-second click must still be playing.
  EXPECT_TRUE(backend_.is_playing(click));
  EXPECT_TRUE(backend_.is_playing(step));
  backend_.stop(music);
  EXPECT_TRUE(backend_.is_playing(step)) << "stopping an old voice stopped a new one";
  EXPECT_FALSE(backend_.is_playing(shot));
}

TEST_F(DeferredOutputTest, TheMasterVolumeAndThePauseCarryOver) {
  backend_.set_master_volume(0.25f);
  backend_.set_paused(true);
  auto device = make_silent_audio_backend(log_);
  // open() takes ownership, so the raw pointer is taken before the move. Moving a unique_ptr
  // leaves the object where it is, and the pointer stays usable for as long as backend_ keeps the
  // device.
  AudioBackend* device_seen = device.get();
  backend_.open(std::move(device));
  // Asking the device itself, not backend_, proves that the settings were passed on and not merely
  // remembered by the wrapper.
  EXPECT_FLOAT_EQ(device_seen->master_volume(), 0.25f);
  EXPECT_TRUE(device_seen->paused());
  backend_.set_paused(false);
  EXPECT_FALSE(device_seen->paused());
  backend_.set_master_volume(0.5f);
  EXPECT_FLOAT_EQ(device_seen->master_volume(), 0.5f);
}

TEST_F(DeferredOutputTest, WithoutADeviceTheOutputStaysSilentAndKeepsCounting) {
  const VoiceId music = backend_.play(long_clip_, 0.5f, true);
  // Null means that no device could be had. It must not disturb the music already playing, and new
  // voices still get handles of their own.
  backend_.open(nullptr);
  EXPECT_FALSE(backend_.device_open());
  EXPECT_TRUE(backend_.is_playing(music));
  const VoiceId click = backend_.play(short_clip_, 1.0f, false);
  ASSERT_NE(click, 0u);
  EXPECT_NE(click, music);
  // 0.6 s ends the half-second click while the music loops on, so the silent output still keeps
  // time after the null open.
  backend_.advance(0.6);
  EXPECT_FALSE(backend_.is_playing(click));
  EXPECT_TRUE(backend_.is_playing(music));
  // A second device later changes nothing: the first answer stands.
  backend_.open(make_silent_audio_backend(log_));
  EXPECT_FALSE(backend_.device_open());
  EXPECT_TRUE(backend_.is_playing(music));
}

}  // namespace
}  // namespace eng
