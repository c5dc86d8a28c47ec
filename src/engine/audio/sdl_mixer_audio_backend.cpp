#include "engine/audio/audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/audio/wav_file.h"
#include "engine/log/log.h"

namespace eng {
namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkSize = 1024;  // frames per device buffer: about 23 ms, short enough for clicks
constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;

// SDL_mixer's channels are process-wide, so two outputs would fight over them.
bool g_output_open = false;

// SDL_mixer is loaded when the first output opens rather than with the game: the decoders it
// brings along (MIDI, tracker, MP3, FLAC, Ogg, Opus and their own libraries, some forty in all)
// are needed by nothing else, and the dynamic linker's work for them came before main and so
// before the first frame. The game's sounds are WAV files, read by SDL_mixer itself.
#if defined(_WIN32)
constexpr const char* kMixerLibrary = "SDL2_mixer.dll";
#elif defined(__APPLE__)
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.0.dylib";
#elif defined(__ANDROID__)
constexpr const char* kMixerLibrary = "libSDL2_mixer.so";
#else
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";
#endif

struct MixerLibrary {
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_LoadWAV) LoadWAV = nullptr;
  decltype(&Mix_MasterVolume) MasterVolume = nullptr;
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_Pause) Pause = nullptr;
  decltype(&Mix_PlayChannel) PlayChannel = nullptr;
  decltype(&Mix_Playing) Playing = nullptr;
  decltype(&Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&Mix_Resume) Resume = nullptr;
  decltype(&Mix_SetPanning) SetPanning = nullptr;
  decltype(&Mix_SetPostMix) SetPostMix = nullptr;
  decltype(&Mix_Volume) Volume = nullptr;
};

MixerLibrary g_mixer;

const MixerLibrary& mixer() { return g_mixer; }

// Loads the library and every function the backend calls, once for the process (it stays
// loaded); false, with why, when the library or one of them is missing.
bool load_mixer(std::string& why) {
  static std::string failure;
  static bool loaded = false;
  if (loaded) return true;
  if (!failure.empty()) {
    why = failure;
    return false;
  }
  void* library = SDL_LoadObject(kMixerLibrary);
  if (!library) {
    why = failure = std::string("cannot load ") + kMixerLibrary + ": " + SDL_GetError();
    return false;
  }
  MixerLibrary found;
  bool complete = true;
  const auto take = [&](auto& function, const char* name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(SDL_LoadFunction(library, name));
    if (!function && complete) {
      complete = false;
      failure = std::string(kMixerLibrary) + " has no " + name;
    }
  };
  take(found.AllocateChannels, "Mix_AllocateChannels");
  take(found.CloseAudio, "Mix_CloseAudio");
  take(found.FreeChunk, "Mix_FreeChunk");
  take(found.HaltChannel, "Mix_HaltChannel");
  take(found.LoadWAV, "Mix_LoadWAV");
  take(found.MasterVolume, "Mix_MasterVolume");
  take(found.OpenAudio, "Mix_OpenAudio");
  take(found.Pause, "Mix_Pause");
  take(found.PlayChannel, "Mix_PlayChannel");
  take(found.Playing, "Mix_Playing");
  take(found.QuerySpec, "Mix_QuerySpec");
  take(found.Resume, "Mix_Resume");
  take(found.SetPanning, "Mix_SetPanning");
  take(found.SetPostMix, "Mix_SetPostMix");
  take(found.Volume, "Mix_Volume");
  if (!complete) {
    SDL_UnloadObject(library);
    why = failure;
    return false;
  }
  g_mixer = found;
  loaded = true;
  return true;
}

float clamp_volume(float volume) {
  if (!(volume > 0.0f)) return 0.0f;  // also catches NaN
  return volume < 1.0f ? volume : 1.0f;
}

float clamp_pan(float pan) {
  if (!(pan >= -1.0f)) return -1.0f;  // also catches NaN
  return pan < 1.0f ? pan : 1.0f;
}

// SDL_mixer's panning effect; a centred voice has none, so it costs nothing.
void apply_pan(int channel, float pan) {
  const StereoGains gains = pan_gains(pan);
  mixer().SetPanning(channel, static_cast<Uint8>(std::lround(gains.left * 255.0f)),
                     static_cast<Uint8>(std::lround(gains.right * 255.0f)));
}

int to_mix_volume(float volume) { return static_cast<int>(std::lround(clamp_volume(volume) * MIX_MAX_VOLUME)); }

// A voice's channel volume: its own, under the mix's headroom.
int to_channel_volume(float volume) { return to_mix_volume(clamp_volume(volume) * kMixHeadroom); }

// Runs after SDL_mixer has summed every channel: the limiter on each 16-bit sample.
void limit_mix(void*, Uint8* stream, int bytes) {
  auto* samples = reinterpret_cast<Sint16*>(stream);
  const int count = bytes / static_cast<int>(sizeof(Sint16));
  for (int i = 0; i < count; ++i) {
    const float limited = limit_sample(static_cast<float>(samples[i]) / 32768.0f);
    samples[i] = static_cast<Sint16>(std::lround(std::clamp(limited * 32767.0f, -32768.0f, 32767.0f)));
  }
}

std::string mix_error() { return SDL_GetError(); }

// Each voice plays on one SDL_mixer channel. A channel is handed to a new voice only from play()
// on this thread, so channel_owner_ always names the voice whose sound a channel holds; a handle
// to an older voice on that channel no longer matches and cannot touch the newer sound.
class SdlMixerAudioBackend final : public AudioBackend {
 public:
  explicit SdlMixerAudioBackend(Log& log) : log_(log), channel_owner_(kInitialChannels, 0) {
    mixer().AllocateChannels(kInitialChannels);
    mixer().MasterVolume(MIX_MAX_VOLUME);
    g_output_open = true;
  }

  ~SdlMixerAudioBackend() override {
    mixer().SetPostMix(nullptr, nullptr);
    mixer().HaltChannel(-1);
    voices_.clear();
    mixer().CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_output_open = false;
  }

  SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
  SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

  std::shared_ptr<AudioClip> load_clip(const std::string& path) override {
    WavReadResult wav = read_wav_info(path);
    if (!wav) {
      log_.error("audio: cannot load '" + path + "': " + wav.error);
      return nullptr;
    }
    Mix_Chunk* chunk = mixer().LoadWAV(path.c_str());
    if (!chunk) {
      log_.error("audio: cannot load '" + path + "': " + mix_error());
      return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::filesystem::path(path).stem().string();
    clip->path = path;
    clip->length_seconds = wav.info->length_seconds;
    clip->sample_rate = wav.info->sample_rate;
    clip->channels = wav.info->channels;
    // Freeing a chunk also halts any channel still playing it; voices hold the clip to avoid that.
    clip->native = std::shared_ptr<void>(chunk, [](void* p) { mixer().FreeChunk(static_cast<Mix_Chunk*>(p)); });
    return clip;
  }

  using AudioBackend::play;
  VoiceId play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop, float pan) override {
    if (!clip || !clip->native) return 0;
    const int channel = free_channel();
    if (channel < 0) {
      if (!logged_full_) log_.error("audio: all " + std::to_string(kMaxChannels) + " channels are busy");
      logged_full_ = true;  // once is enough to explain the missing sounds
      return 0;
    }
    volume = clamp_volume(volume);
    pan = clamp_pan(pan);
    // The volume and pan are set while the channel is idle, so not one buffer plays at the old ones.
    mixer().Volume(channel, to_channel_volume(volume));
    apply_pan(channel, pan);
    auto* chunk = static_cast<Mix_Chunk*>(clip->native.get());
    if (mixer().PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
      log_.error("audio: cannot play '" + clip->name + "': " + mix_error());
      return 0;
    }
    if (VoiceId previous = channel_owner_[channel]; previous != 0) voices_.erase(previous);
    const VoiceId id = next_id();
    channel_owner_[channel] = id;
    voices_[id] = Voice{clip, channel, volume, pan};
    return id;
  }

  void stop(VoiceId voice) override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    const int channel = it->second.channel;
    mixer().HaltChannel(channel);
    channel_owner_[channel] = 0;
    voices_.erase(it);
  }

  void set_volume(VoiceId voice, float volume) override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.volume = clamp_volume(volume);
    mixer().Volume(it->second.channel, to_channel_volume(it->second.volume));
  }

  void set_pan(VoiceId voice, float pan) override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.pan = clamp_pan(pan);
    apply_pan(it->second.channel, it->second.pan);
  }

  float voice_volume(VoiceId voice) const override {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0f : it->second.volume;
  }
  float voice_pan(VoiceId voice) const override {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0f : it->second.pan;
  }

  bool is_playing(VoiceId voice) const override {
    auto it = voices_.find(voice);
    return it != voices_.end() && mixer().Playing(it->second.channel) != 0;
  }

  void set_master_volume(float volume) override {
    master_volume_ = clamp_volume(volume);
    mixer().MasterVolume(to_mix_volume(master_volume_));
  }
  float master_volume() const override { return master_volume_; }

  // The device mixes on its own; here voices whose sound has ended let go of their clips.
  void pause_output(bool paused) override {
    if (paused) {
      mixer().Pause(-1);
    } else {
      mixer().Resume(-1);
    }
  }

  void advance(double) override {
    for (auto it = voices_.begin(); it != voices_.end();) {
      if (mixer().Playing(it->second.channel) == 0) {
        channel_owner_[it->second.channel] = 0;
        it = voices_.erase(it);
      } else {
        ++it;
      }
    }
  }

 private:
  // Invariant: voices_ holds exactly the voices that own a channel (channel_owner_ names them).
  struct Voice {
    std::shared_ptr<AudioClip> clip;  // keeps the chunk alive while it plays
    int channel = -1;
    float volume = 1.0f;
    float pan = 0.0f;
  };

  // Returns an idle channel, growing the channel count when every one is busy; -1 at the cap.
  int free_channel() {
    const int count = static_cast<int>(channel_owner_.size());
    for (int channel = 0; channel < count; ++channel)
      if (mixer().Playing(channel) == 0) return channel;
    if (count >= kMaxChannels) return -1;
    const int grown = mixer().AllocateChannels(count * 2 < kMaxChannels ? count * 2 : kMaxChannels);
    channel_owner_.resize(static_cast<std::size_t>(grown), 0);
    return grown > count ? count : -1;
  }

  // Ids only count up, so a handle to a finished voice can never reach a later one.
  VoiceId next_id() {
    ++last_id_;
    if (last_id_ == 0) ++last_id_;  // 0 means "no voice"; only reachable after 2^32 plays
    return last_id_;
  }

  Log& log_;
  std::unordered_map<VoiceId, Voice> voices_;
  std::vector<VoiceId> channel_owner_;  // 0 for a channel no voice holds
  VoiceId last_id_ = 0;
  float master_volume_ = 1.0f;
  bool logged_full_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> make_sdl_mixer_audio_backend(Log& log) {
  if (g_output_open) {
    log.error("audio: an SDL_mixer output is already open");
    return nullptr;
  }
  if (std::string why; !load_mixer(why)) {
    log.error("audio: " + why);
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log.error(std::string("audio: cannot start SDL audio: ") + SDL_GetError());
    return nullptr;
  }
  if (mixer().OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkSize) != 0) {
    log.error("audio: cannot open the audio device: " + mix_error());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  // The limiter reads the mix as 16-bit samples; any other format plays without it.
  if (mixer().QuerySpec(&frequency, &format, &channels) != 0 && format == AUDIO_S16SYS)
    mixer().SetPostMix(limit_mix, nullptr);
  const char* driver = SDL_GetCurrentAudioDriver();
  log.info(std::string("audio: output open on driver ") + (driver ? driver : "unknown"));
  return std::make_unique<SdlMixerAudioBackend>(log);
}

}  // namespace eng
