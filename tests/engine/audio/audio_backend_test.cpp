#include "engine/audio/audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>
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

namespace eng {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// What goes into a test WAV file; the defaults make a valid mono 16-bit file.
struct WavParts {
  std::uint16_t format_tag = 1;
  std::uint16_t channels = 1;
  std::uint32_t sample_rate = 22050;
  std::uint16_t bits = 16;
  std::uint16_t block_align = 0;  // 0: derived from channels and bits
  std::uint32_t frames = 2205;
  bool extensible = false;  // 40-byte format chunk naming PCM as its subformat
  bool odd_chunk_before_data = false;
  bool with_data = true;
};

void put_u16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<unsigned char>(v & 0xFF));
  out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
void put_u32(Bytes& out, std::uint32_t v) {
  put_u16(out, v & 0xFFFF);
  put_u16(out, v >> 16);
}
void put_id(Bytes& out, const char* id) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(id[i]));
}

Bytes build_wav(const WavParts& p) {
  const std::uint32_t align = p.block_align ? p.block_align : p.channels * p.bits / 8;
  const std::uint32_t data_bytes = p.frames * align;
  Bytes body;
  put_id(body, "WAVE");
  put_id(body, "fmt ");
  put_u32(body, p.extensible ? 40 : 16);
  put_u16(body, p.extensible ? 0xFFFE : p.format_tag);
  put_u16(body, p.channels);
  put_u32(body, p.sample_rate);
  put_u32(body, p.sample_rate * align);
  put_u16(body, align);
  put_u16(body, p.bits);
  if (p.extensible) {
    put_u16(body, 22);  // extension size
    put_u16(body, p.bits);
    put_u32(body, p.channels == 1 ? 0x4 : 0x3);
    put_u16(body, p.format_tag);  // first two bytes of the subformat GUID
    for (int i = 0; i < 14; ++i) body.push_back(0);
  }
  if (p.odd_chunk_before_data) {
    put_id(body, "LIST");
    put_u32(body, 3);
    put_id(body, "abc");  // three bytes and the pad byte (the string's terminator)
  }
  if (p.with_data) {
    put_id(body, "data");
    put_u32(body, data_bytes);
    for (std::uint32_t i = 0; i < data_bytes / 2; ++i) put_u16(body, (i * 97) & 0xFFFF);
  }
  Bytes file;
  put_id(file, "RIFF");
  put_u32(file, static_cast<std::uint32_t>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

// A fresh directory per test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::random_device seed;
    path_ = fs::temp_directory_path() / ("korvalent_audio_" + std::to_string(seed()));
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string write(const std::string& name, const Bytes& bytes) const {
    const fs::path file = path_ / name;
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file.string();
  }
  std::string path_of(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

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
    ASSERT_TRUE(result) << result.error;
    EXPECT_TRUE(result.error.empty());
    EXPECT_EQ(result.info->channels, c.channels);
    EXPECT_EQ(result.info->sample_rate, c.rate);
    EXPECT_EQ(result.info->frame_count, c.frames);
    EXPECT_DOUBLE_EQ(result.info->length_seconds, c.seconds);
  }
}

TEST(WavFile, RejectsFilesItCannotPlayWithAReason) {
  const Bytes valid = build_wav({});
  const Bytes stereo = build_wav({.channels = 2});
  struct Case {
    const char* name;
    Bytes bytes;
    const char* reason;  // a word the error must contain
  };
  Bytes cut_data(valid.begin(), valid.end() - 10);
  Bytes cut_format(valid.begin(), valid.begin() + 30);
  Bytes cut_stereo_data(stereo.begin(), stereo.begin() + 60);
  Bytes riff_not_wave = valid;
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
  backend_->advance(0.6);
  ASSERT_FALSE(backend_->is_playing(ended));

  for (VoiceId id : {VoiceId{0}, ended, playing + 1000}) {
    SCOPED_TRACE(id);
    backend_->stop(id);
    backend_->set_volume(id, 0.5f);
    EXPECT_FALSE(backend_->is_playing(id));
  }
  EXPECT_TRUE(backend_->is_playing(playing));
  EXPECT_EQ(backend_->play(nullptr, 1.0f, false), 0u);
  EXPECT_TRUE(sink_->lines().empty());
}

// ---- SDL_mixer backend on SDL's dummy driver (no sound device needed) ----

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
    EXPECT_EQ(volume_of_only_playing_channel(), MIX_MAX_VOLUME);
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
  EXPECT_EQ(volume_of_only_playing_channel(), MIX_MAX_VOLUME / 4);
  backend_->set_volume(voice, 0.5f);
  EXPECT_EQ(volume_of_only_playing_channel(), MIX_MAX_VOLUME / 2);

  backend_->set_master_volume(0.75f);
  EXPECT_FLOAT_EQ(backend_->master_volume(), 0.75f);
  EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME * 3 / 4);
  EXPECT_EQ(volume_of_only_playing_channel(), MIX_MAX_VOLUME / 2);  // the voice keeps its own
}

TEST_F(SdlMixerAudioBackendTest, UnloadableClipLogsOneErrorNamingTheFile) {
  sink_->clear();
  const std::string path = dir_.path_of("missing.wav");
  EXPECT_EQ(backend_->load_clip(path), nullptr);
  ASSERT_EQ(sink_->lines().size(), 1u);
  EXPECT_EQ(sink_->lines()[0].level, LogLevel::error);
  EXPECT_NE(sink_->lines()[0].text.find(path), std::string::npos);
}

}  // namespace
}  // namespace eng
