// Sounds in the world as the listener hears them: gain by distance, pan by direction, both kept
// up as the listener turns, and the voice budget shared by priority.

#include "engine/audio/spatial_mixer.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/log.h"

namespace eng {
namespace {

class SpatialMixerTest : public ::testing::Test {
 protected:
  SpatialMixerTest() : backend_(make_silent_audio_backend(log_)) {
    clip_->name = "shot";
    clip_->length_seconds = 1.0;
  }

  CueSound cue(std::string name, int priority = 50, float range = 60.0f) const {
    return {.name = std::move(name), .clip = clip_, .volume = 1.0f, .priority = priority, .range = range};
  }
  const MixedVoice* voice(VoiceId id, const SpatialMixer& mixer) const {
    for (const MixedVoice& v : mixer.voices()) {
      if (v.voice == id) return &v;
    }
    return nullptr;
  }

  Log log_;
  std::unique_ptr<AudioBackend> backend_;
  std::shared_ptr<AudioClip> clip_ = std::make_shared<AudioClip>();
};

// The listener at the origin looks along -z, so +x is to its right.
TEST_F(SpatialMixerTest, ACueTenMetresToTheRightIsLouderOnTheRightAndQuieterThanAtTwoMetres) {
  SpatialMixer mixer(*backend_);
  const VoiceId near = mixer.play(cue("shot"), glm::vec3(2.0f, 0.0f, 0.0f));
  const VoiceId far = mixer.play(cue("shot"), glm::vec3(10.0f, 0.0f, 0.0f));
  ASSERT_NE(near, 0u);
  ASSERT_NE(far, 0u);

  // What the output was told, channel by channel.
  const float far_gain = backend_->voice_volume(far);
  const StereoGains far_channels = pan_gains(backend_->voice_pan(far));
  EXPECT_GT(far_channels.right * far_gain, far_channels.left * far_gain);
  EXPECT_GT(far_channels.right, 0.99f);
  EXPECT_LT(far_channels.left, 0.5f);
  EXPECT_LT(far_gain, backend_->voice_volume(near));
  EXPECT_FLOAT_EQ(backend_->voice_volume(near), 1.0f);
  EXPECT_NEAR(far_gain, 0.2f, 1e-4f);  // the reference distance over the distance
  // The mixer's own account agrees with the output's.
  EXPECT_FLOAT_EQ(voice(far, mixer)->gain, far_gain);
  EXPECT_NEAR(voice(far, mixer)->distance, 10.0f, 1e-4f);
}

TEST_F(SpatialMixerTest, PanFollowsTheDirectionFromTheListener) {
  struct Case {
    const char* where;
    glm::vec3 at;
    float pan_min, pan_max;
  };
  const std::vector<Case> cases = {
      {"right", {10, 0, 0}, 0.8f, 0.9f},         {"left", {-10, 0, 0}, -0.9f, -0.8f},
      {"ahead", {0, 0, -10}, -0.01f, 0.01f},     {"behind", {0, 0, 10}, -0.01f, 0.01f},
      {"ahead right", {7, 0, -7}, 0.55f, 0.65f}, {"at the ears", {0, 0, 0}, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    SpatialMixer mixer(*backend_);
    const VoiceId id = mixer.play(cue("shot"), c.at);
    ASSERT_NE(id, 0u);
    EXPECT_GE(backend_->voice_pan(id), c.pan_min);
    EXPECT_LE(backend_->voice_pan(id), c.pan_max);
  }
}

TEST_F(SpatialMixerTest, GainFallsWithDistanceAndIsGoneAtTheRange) {
  struct Case {
    float distance;
    float gain;
  };
  const std::vector<Case> cases = {{0.0f, 1.0f},  {1.0f, 1.0f},     {2.0f, 1.0f},  {4.0f, 0.5f},
                                   {20.0f, 0.1f}, {35.0f, 0.0286f}, {40.0f, 0.0f}, {90.0f, 0.0f}};
  float previous = 2.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    const float gain = SpatialMixer::distance_gain(c.distance, 40.0f);
    EXPECT_NEAR(gain, c.gain, 1e-3f);
    EXPECT_LE(gain, previous);  // never louder further away
    previous = gain;
  }
  // Beyond its range a cue takes no voice at all.
  SpatialMixer mixer(*backend_);
  EXPECT_EQ(mixer.play(cue("step", 20, 20.0f), glm::vec3(0, 0, -25)), 0u);
  EXPECT_TRUE(mixer.voices().empty());
}

TEST_F(SpatialMixerTest, TurningAndMovingTheListenerUpdatesThePlayingVoices) {
  SpatialMixer mixer(*backend_);
  const VoiceId id = mixer.play(cue("shot"), glm::vec3(10.0f, 0.0f, 0.0f));
  ASSERT_GT(backend_->voice_pan(id), 0.5f);
  // Turned to face +x, the sound is straight ahead; walked up to it, it is at full volume.
  mixer.set_listener({.position = {8, 0, 0}, .forward = {1, 0, 0}});
  mixer.update();
  EXPECT_NEAR(backend_->voice_pan(id), 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(backend_->voice_volume(id), 1.0f);
  // Facing back the way it came, the sound is behind and to neither side; facing +z, to the left.
  mixer.set_listener({.position = {0, 0, 0}, .forward = {0, 0, 1}});
  mixer.update();
  EXPECT_LT(backend_->voice_pan(id), -0.5f);
}

TEST_F(SpatialMixerTest, TheEffectsVolumeScalesEveryVoiceAsItChanges) {
  SpatialMixer mixer(*backend_);
  const VoiceId id = mixer.play(cue("shot"), glm::vec3(0, 0, -4));
  EXPECT_NEAR(backend_->voice_volume(id), 0.5f, 1e-5f);
  backend_->set_bus_volume(AudioBus::effects, 0.25f);
  mixer.update();
  EXPECT_NEAR(backend_->voice_volume(id), 0.125f, 1e-5f);
  // A cue on the music bus ignores the effects volume.
  CueSound sting = cue("sting");
  sting.bus = AudioBus::music;
  EXPECT_FLOAT_EQ(backend_->voice_volume(mixer.play(sting)), 1.0f);
}

TEST_F(SpatialMixerTest, WithEveryVoiceBusyAMoreImportantCueTakesTheLeastImportantVoice) {
  SpatialMixer mixer(*backend_, 4);
  const VoiceId step = mixer.play(cue("step", 20), glm::vec3(0, 0, -3));
  const VoiceId impact = mixer.play(cue("impact", 30), glm::vec3(0, 0, -3));
  const VoiceId shot = mixer.play(cue("shot", 80), glm::vec3(0, 0, -3));
  const VoiceId bark = mixer.play(cue("bark", 70), glm::vec3(0, 0, -3));
  ASSERT_EQ(mixer.voices().size(), 4u);

  const VoiceId blast = mixer.play(cue("explosion", 90), glm::vec3(0, 0, -3));
  ASSERT_NE(blast, 0u);
  EXPECT_FALSE(backend_->is_playing(step));  // the lowest priority gave up its voice
  for (VoiceId kept : {impact, shot, bark, blast}) EXPECT_TRUE(backend_->is_playing(kept));
  EXPECT_EQ(mixer.voices().size(), 4u);
  EXPECT_EQ(mixer.stolen(), 1u);

  // A cue that matters less than everything playing is dropped and steals nothing.
  EXPECT_EQ(mixer.play(cue("step", 20), glm::vec3(0, 0, -3)), 0u);
  EXPECT_EQ(mixer.dropped(), 1u);
  for (VoiceId kept : {impact, shot, bark, blast}) EXPECT_TRUE(backend_->is_playing(kept));
}

TEST_F(SpatialMixerTest, AmongEqualPrioritiesTheQuietestOrOldestVoiceIsTaken) {
  SpatialMixer mixer(*backend_, 3);
  const VoiceId old_near = mixer.play(cue("shot", 60), glm::vec3(0, 0, -2));
  const VoiceId far = mixer.play(cue("shot", 60), glm::vec3(0, 0, -30));
  const VoiceId new_near = mixer.play(cue("shot", 60), glm::vec3(0, 0, -2));
  // A loud new shot takes the far, quiet one's voice.
  ASSERT_NE(mixer.play(cue("shot", 60), glm::vec3(0, 0, -2)), 0u);
  EXPECT_FALSE(backend_->is_playing(far));
  // Then, every voice as loud, the oldest goes.
  ASSERT_NE(mixer.play(cue("shot", 60), glm::vec3(0, 0, -2)), 0u);
  EXPECT_FALSE(backend_->is_playing(old_near));
  EXPECT_TRUE(backend_->is_playing(new_near));
  // A distant shot does not cut off a near one of the same priority.
  EXPECT_EQ(mixer.play(cue("shot", 60), glm::vec3(0, 0, -30)), 0u);
}

TEST_F(SpatialMixerTest, FinishedVoicesFreeTheirPlaceInTheBudget) {
  SpatialMixer mixer(*backend_, 2);
  mixer.play(cue("shot", 90), glm::vec3(0, 0, -2));
  mixer.play(cue("shot", 90), glm::vec3(0, 0, -2));
  EXPECT_EQ(mixer.play(cue("step", 10), glm::vec3(0, 0, -2)), 0u);
  backend_->advance(1.5);  // both clips ended
  mixer.update();
  EXPECT_TRUE(mixer.voices().empty());
  EXPECT_NE(mixer.play(cue("step", 10), glm::vec3(0, 0, -2)), 0u);
  EXPECT_EQ(mixer.stolen(), 0u);
}

TEST(PanGains, CentreIsFullOnBothSidesAndTheFarSideFallsAway) {
  struct Case {
    float pan, left, right;
  };
  for (const Case& c : std::vector<Case>{{0.0f, 1.0f, 1.0f},
                                         {1.0f, 0.0f, 1.0f},
                                         {-1.0f, 1.0f, 0.0f},
                                         {0.5f, 0.5412f, 1.0f},
                                         {-0.5f, 1.0f, 0.5412f},
                                         {3.0f, 0.0f, 1.0f}}) {
    SCOPED_TRACE(c.pan);
    const StereoGains g = pan_gains(c.pan);
    EXPECT_NEAR(g.left, c.left, 1e-3f);
    EXPECT_NEAR(g.right, c.right, 1e-3f);
  }
}

TEST(OutputLimiter, MakesUpTheHeadroomAndNeverPassesFullScale) {
  struct Case {
    float mixed;
    float low, high;
  };
  for (const Case& c : std::vector<Case>{{0.0f, 0.0f, 0.0f},
                                         {0.3f, 0.5f - 1e-5f, 0.5f + 1e-5f},  // a lone sound: as loud as before
                                         {-0.3f, -0.5f - 1e-5f, -0.5f + 1e-5f},
                                         {0.48f, 0.8f - 1e-5f, 0.8f + 1e-5f},  // the knee
                                         {0.6f, 0.9f, 0.99f},                  // full scale, bent
                                         {1.0f, 0.99f, 1.0f},                  // three loud voices at once
                                         {-1.0f, -1.0f, -0.99f}}) {
    SCOPED_TRACE(c.mixed);
    const float out = limit_sample(c.mixed);
    EXPECT_GE(out, c.low);
    EXPECT_LE(out, c.high);
  }
  // Louder in never comes out quieter.
  float previous = -2.0f;
  for (float x = -1.0f; x <= 1.0f; x += 0.01f) {
    EXPECT_GE(limit_sample(x), previous);
    previous = limit_sample(x);
  }
  EXPECT_EQ(limit_sample(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

}  // namespace
}  // namespace eng
