/*
 * Registers the main menu and gameplay scenes under their names and builds what the two have in
 * common. A scene is not built at registration: the world keeps a function for each name and calls
 * it when that scene is loaded. Both scenes go through add_audio_manager, which turns the sound
 * table into the entries of the audio manager and the cue player.
 */
#include "content/scenes/scenes.h"

#include "content/ads/ad_objects.h"
#include "content/content_services.h"
#include "content/data/game_config.h"
#include "content/scenes/gameplay_scene.h"
#include "engine/audio/audio_player.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "game/audio/audio_manager.h"
#include "game/audio/cue_player.h"
#include "game/core/constants.h"
#include "game/core/panels.h"
#include "game/core/start_up.h"

namespace content {

void add_audio_manager(eng::World& world, const ContentData& data) {
  eng::Object& object = world.create("AudioManager");
  auto& manager = object.add_component<game::AudioManager>();
  const Services* content = find_services(world);
  // Without content services the clips stay null, but each sound is still listed under its name.
  eng::ClipLibrary* clips = content ? content->clips.get() : nullptr;
  for (const SoundData& sound : data.sounds) {
    manager.sounds.push_back({.name = sound.name,
                              .clip = clips ? clips->get(sound.clip.string()) : nullptr,
                              .volume = sound.volume,
                              .loop = sound.loop,
                              .source = {}});
  }
  // The fight's cues play from the same table, through the spatial mixer.
  auto& cues = object.add_component<game::CuePlayer>();
  for (const SoundData& sound : data.sounds) {
    // Looping sounds are left to the audio manager. Cues are keyed by name, so a repeated name
    // keeps only its last entry.
    if (sound.loop) continue;
    cues.cues[sound.name] = {.name = sound.name,
                             .clip = clips ? clips->get(sound.clip.string()) : nullptr,
                             .volume = sound.volume,
                             .priority = sound.priority,
                             .range = sound.range,
                             .bus = sound.music ? eng::AudioBus::music : eng::AudioBus::effects};
  }
}

namespace {

void build_main_menu(eng::World& world, const ContentData& data) {
  add_audio_manager(world, data);
  add_ad_objects(world, data.ads);
  world.create("GameState").add_component<game::Constants>();
  world.create("StartGame").add_component<game::StartGame>();
}

}  // namespace

// The lambdas hold data by reference and run later, so it must outlive the world's use of these
// scenes.
void register_scenes(eng::World& world, const ContentData& data) {
  world.scenes().add(std::string(game::scenes::kMainMenu), [&data](eng::World& w) { build_main_menu(w, data); });
  world.scenes().add(std::string(game::scenes::kGameplay), [&data](eng::World& w) { build_gameplay_scene(w, data); });
}

}  // namespace content
