/*
 * Checks WAV header parsing and the silent audio backend, which needs no sound device. The reader
 * tests build WAV bytes in memory, write them to a temporary directory and compare the parsed
 * result, or the error text, with a table. The backend tests share a fixture that loads a
 * half-second clip, then start voices and move time on by hand through advance(), so no test waits
 * on a real clock. A voice is known by the id that play() returns, and most checks ask
 * is_playing() about that id after a stop, a time step or a volume change.
 */
#include "engine/audio/audio_backend.h"

#include <gtest/gtest.h>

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

#include "engine/audio/wav_file.h"
#include "engine/log/log.h"
#include "wav_fixture.h"

namespace eng {
namespace {

using namespace audio_test;

// ---- WAV reader ----

TEST(WavFile, ReadsFormatAndLengthOfValidFiles) {
  struct Case {
    const char* name;
    WavParts parts;
    int channels;
    int rate;
    std::uint64_t frames;
    double seconds;
  };
  // Expected seconds are frames over sample rate: 66150 / 44100 = 1.5. RIFF pads a chunk of odd
  // size to an even offset, so a reader that skips the extra chunk by its bare size would look for
  // the data chunk one byte early. A file with no frames is still valid and has length 0.
  const std::vector<Case> cases = {
      {"mono", {.channels = 1, .sample_rate = 22050, .frames = 2205}, 1, 22050, 2205, 0.1},
      {"stereo", {.channels = 2, .sample_rate = 44100, .frames = 66150}, 2, 44100, 66150, 1.5},
      {"extensible stereo",
       {.channels = 2, .sample_rate = 48000, .frames = 12000, .extensible = true},
       2,
       48000,
       12000,
       0.25},
      {"odd chunk before data",
       {.channels = 1, .sample_rate = 8000, .frames = 4000, .odd_chunk_before_data = true},
       1,
       8000,
       4000,
       0.5},
      {"empty sample data", {.frames = 0}, 1, 22050, 0, 0.0},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WavReadResult result = read_wav_info(dir.write("clip.wav", build_wav(c.parts)));
    // The assertion leaves the test on failure, because the lines below dereference info, which
    // holds no value after a failed read.
    ASSERT_TRUE(result) << result.error;
    EXPECT_TRUE(result.error.empty());
    EXPECT_EQ(result.info->channels, c.channels);
    EXPECT_EQ(result.info->sample_rate, c.rate);
    EXPECT_EQ(result.info->frame_count, c.frames);
    EXPECT_DOUBLE_EQ(result.info->length_seconds, c.seconds);
  }
}

// A rejected file must yield no info and an error that names the cause. Matching one word per case
// ties each file to its own check while leaving the rest of the wording free to change.
TEST(WavFile, RejectsFilesItCannotPlayWithAReason) {
  const Bytes valid = build_wav({});
  const Bytes stereo = build_wav({.channels = 2});
  struct Case {
    const char* name;
    Bytes bytes;
    const char* reason;  // a word the error must contain
  };
  // Ten bytes off the end leave the data chunk shorter than its header declares.
  Bytes cut_data(valid.begin(), valid.end() - 10);
  // The RIFF header takes 12 bytes and the chunk header 8, so the 16-byte format body spans bytes
  // 20 to 35 and a cut at 30 falls inside it.
  Bytes cut_format(valid.begin(), valid.begin() + 30);
  // With a plain 44-byte header, 60 bytes keep 16 bytes of samples, which is four whole stereo
  // frames. The cut falls on a frame boundary, so it shows only against the declared chunk size,
  // not as a leftover part of a frame.
  Bytes cut_stereo_data(stereo.begin(), stereo.begin() + 60);
  Bytes riff_not_wave = valid;
  // Byte 8 starts the form type, so the file keeps its RIFF tag but no longer says WAVE.
  riff_not_wave[8] = 'A';
  const std::string text = "this is a text file, not a sound";
  const std::vector<Case> cases = {
      {"empty", {}, "short"},
      {"header only", Bytes(valid.begin(), valid.begin() + 8), "short"},
      {"text", Bytes(text.begin(), text.end()), "RIFF"},
      {"riff but not wave", riff_not_wave, "RIFF"},
      {"float samples", build_wav({.format_tag = 3, .bits = 32}), "PCM"},
      {"extensible float", build_wav({.format_tag = 3, .extensible = true}), "PCM"},
      {"8-bit", build_wav({.bits = 8}), "16-bit"},
      {"six channels", build_wav({.channels = 6}), "stereo"},
      {"zero sample rate", build_wav({.sample_rate = 0}), "sample rate"},
      {"frame size mismatch", build_wav({.block_align = 3}), "frame size"},
      {"no data chunk", build_wav({.with_data = false}), "sample data"},
      {"cut inside data", cut_data, "truncated"},
      {"cut inside stereo data", cut_stereo_data, "truncated"},
      {"cut inside format", cut_format, "truncated"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WavReadResult result = read_wav_info(dir.write("bad.wav", c.bytes));
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.info.has_value());
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
  }
}

// A path that cannot be opened has to be told apart from an empty file, which the table above
// expects to be reported as short.
TEST(WavFile, MissingFileIsAFailure) {
  TempDir dir;
  const WavReadResult result = read_wav_info(dir.path_of("absent.wav"));
  EXPECT_FALSE(result);
  EXPECT_NE(result.error.find("open"), std::string::npos) << result.error;
}

// ---- Silent backend ----

class SilentAudioBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log_.add_sink(sink_);
    backend_ = make_silent_audio_backend(log_);
    // 11025 frames at 22050 Hz: half a second.
    clip_ = backend_->load_clip(dir_.write("blip.wav", build_wav({.frames = 11025})));
    // A fatal failure in SetUp keeps the test body from running, so the tests can use clip_
    // without checking it for null.
    ASSERT_NE(clip_, nullptr);
  }

  TempDir dir_;
  Log log_;
  std::shared_ptr<CaptureSink> sink_ = std::make_shared<CaptureSink>();
  std::unique_ptr<AudioBackend> backend_;
  std::shared_ptr<AudioClip> clip_;
};

TEST_F(SilentAudioBackendTest, LoadedClipCarriesNameLengthAndFormat) {
  EXPECT_EQ(clip_->name, "blip");
  EXPECT_EQ(clip_->path, dir_.path_of("blip.wav"));
  EXPECT_DOUBLE_EQ(clip_->length_seconds, 0.5);
  EXPECT_EQ(clip_->sample_rate, 22050);
  EXPECT_EQ(clip_->channels, 1);
  EXPECT_TRUE(sink_->lines().empty());
}

TEST_F(SilentAudioBackendTest, UnloadableClipLogsOneErrorNamingTheFile) {
  const std::string text = "not a sound";
  const std::vector<std::string> paths = {dir_.path_of("missing.wav"),
                                          dir_.write("text.wav", Bytes(text.begin(), text.end()))};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    // Clearing per path makes the count below cover this load alone.
    sink_->clear();
    EXPECT_EQ(backend_->load_clip(path), nullptr);
    ASSERT_EQ(sink_->lines().size(), 1u);
    EXPECT_EQ(sink_->lines()[0].level, LogLevel::error);
    EXPECT_NE(sink_->lines()[0].text.find(path), std::string::npos) << sink_->lines()[0].text;
  }
}

TEST_F(SilentAudioBackendTest, StopEndsAVoiceAndReplayingStartsANewOne) {
  const VoiceId first = backend_->play(clip_, 1.0f, false);
  ASSERT_NE(first, 0u);
  EXPECT_TRUE(backend_->is_playing(first));

  backend_->stop(first);
  EXPECT_FALSE(backend_->is_playing(first));

  const VoiceId second = backend_->play(clip_, 1.0f, false);
  EXPECT_NE(second, first);
  EXPECT_TRUE(backend_->is_playing(second));
  EXPECT_FALSE(backend_->is_playing(first));

  backend_->stop(first);  // a stale handle must not reach the new voice
  EXPECT_TRUE(backend_->is_playing(second));
}

// Voices leave by all three routes here: even turns start loops, every third voice is stopped at
// once, and every fifth turn advances a full second, which outlasts any half-second one-shot. An
// id freed by any of them must not come back.
TEST_F(SilentAudioBackendTest, VoiceIdsAreNeverReused) {
  std::set<VoiceId> seen;
  for (int i = 0; i < 200; ++i) {
    const VoiceId id = backend_->play(clip_, 1.0f, i % 2 == 0);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(seen.insert(id).second) << "id " << id << " handed out twice";
    if (i % 3 == 0) backend_->stop(id);
    if (i % 5 == 0) backend_->advance(1.0);
  }
}

TEST_F(SilentAudioBackendTest, OneShotEndsOnceItsLengthHasPassed) {
  struct Case {
    const char* name;
    std::vector<double> steps;
    bool playing_after;
  };
  // The clip lasts 0.5 s. Steps add up, so 0.3 + 0.19 = 0.49 still plays, and so do 49 steps of
  // 0.01. Reaching the length counts as the end; 0.25 + 0.25 is exact in binary, so that case
  // tests the boundary without rounding.
  const std::vector<Case> cases = {
      {"nothing advanced", {}, true},
      {"just short", {0.3, 0.19}, true},
      {"many small steps short of the end", std::vector<double>(49, 0.01), true},
      {"exactly the length", {0.25, 0.25}, false},
      {"past the length", {0.3, 0.3}, false},
      {"one long step", {5.0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const VoiceId voice = backend_->play(clip_, 1.0f, false);
    for (double step : c.steps) backend_->advance(step);
    EXPECT_EQ(backend_->is_playing(voice), c.playing_after);
    backend_->stop(voice);
  }
}

TEST_F(SilentAudioBackendTest, LoopPlaysPastItsLengthUntilStopped) {
  const VoiceId loop = backend_->play(clip_, 1.0f, true);
  const VoiceId once = backend_->play(clip_, 1.0f, false);
  // 100 steps of 0.37 s make 37 s, or 74 times the clip's length.
  for (int i = 0; i < 100; ++i) backend_->advance(0.37);
  EXPECT_TRUE(backend_->is_playing(loop));
  EXPECT_FALSE(backend_->is_playing(once));
  backend_->stop(loop);
  EXPECT_FALSE(backend_->is_playing(loop));
}

TEST_F(SilentAudioBackendTest, TimeThatDoesNotMoveForwardEndsNothing) {
  const VoiceId voice = backend_->play(clip_, 1.0f, false);
  backend_->advance(-10.0);
  backend_->advance(std::numeric_limits<double>::quiet_NaN());
  EXPECT_TRUE(backend_->is_playing(voice));
  // Exactly one clip length ends the voice, which shows that the earlier calls left no trace: a
  // position moved back by 10 would now stand at -9.5, and a NaN position would never compare as
  // past the end.
  backend_->advance(0.5);
  EXPECT_FALSE(backend_->is_playing(voice));
}

TEST_F(SilentAudioBackendTest, VoiceVolumeNeitherEndsTheVoiceNorMovesMasterVolume) {
  backend_->set_master_volume(0.6f);
  const VoiceId music = backend_->play(clip_, 0.0f, true);
  const VoiceId click = backend_->play(clip_, 0.8f, false);
  backend_->set_volume(music, 0.0f);  // a muted voice is still playing and can fade back in
  backend_->set_volume(click, 1.0f);
  EXPECT_TRUE(backend_->is_playing(music));
  EXPECT_TRUE(backend_->is_playing(click));
  EXPECT_FLOAT_EQ(backend_->master_volume(), 0.6f);

  backend_->set_master_volume(0.0f);  // silencing everything stops nothing
  // 0.1 s is well short of the clip's 0.5 s, so the one-shot click could not have ended by time.
  backend_->advance(0.1);
  EXPECT_TRUE(backend_->is_playing(music));
  EXPECT_TRUE(backend_->is_playing(click));
}

TEST_F(SilentAudioBackendTest, MasterVolumeStaysWithinZeroAndOne) {
  EXPECT_FLOAT_EQ(backend_->master_volume(), 1.0f);
  struct Case {
    float set;
    float expected;
  };
  // NaN needs its own case because it fails every ordered comparison and can slip through a plain
  // clamp; here it must become 0. The final 1.0 shows that the volume recovers afterwards.
  const std::vector<Case> cases = {
      {0.25f, 0.25f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {1.0f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    backend_->set_master_volume(c.set);
    EXPECT_FLOAT_EQ(backend_->master_volume(), c.expected);
  }
}

TEST_F(SilentAudioBackendTest, UnknownVoiceIdsAreHarmless) {
  const VoiceId playing = backend_->play(clip_, 1.0f, true);
  const VoiceId ended = backend_->play(clip_, 1.0f, false);
  // 0.6 s outlasts the one-shot but not the loop, leaving one ended id and one live id.
  backend_->advance(0.6);
  ASSERT_FALSE(backend_->is_playing(ended));

  // Covers the id that play() returns on failure, an id whose voice has ended, and one far above
  // those given out. VoiceId{0} rather than a bare 0 gives the list a single element type.
  for (VoiceId id : {VoiceId{0}, ended, playing + 1000}) {
    SCOPED_TRACE(id);
    backend_->stop(id);
    backend_->set_volume(id, 0.5f);
    EXPECT_FALSE(backend_->is_playing(id));
  }
  EXPECT_TRUE(backend_->is_playing(playing));
  // A null clip is answered with id 0 and, as the next check shows, without a log line.
  EXPECT_EQ(backend_->play(nullptr, 1.0f, false), 0u);
  EXPECT_TRUE(sink_->lines().empty());
}

}  // namespace
}  // namespace eng
