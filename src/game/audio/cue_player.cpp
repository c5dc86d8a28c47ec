#include "game/audio/cue_player.h"

#include <glm/geometric.hpp>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/render/scene_view.h"
#include "kit/effects/sound_cues.h"

namespace game {

void CuePlayer::awake() {
  if (Instance && Instance.get() != this) return;  // the audio manager's object removes a copy
  Instance = this;
  mixer_ = std::make_unique<eng::SpatialMixer>(world().audio(), voices);
  sink_ = kit::SoundCues::of(world()).set_sink([this](std::string_view cue, const glm::vec3* at) { play(cue, at); });
}

void CuePlayer::on_destroy() {
  if (Instance.get() != this) return;
  kit::SoundCues::of(world()).clear_sink(sink_);
  mixer_.reset();
}

bool CuePlayer::play(std::string_view name, const glm::vec3* at) {
  if (!mixer_) return false;
  const auto it = cues.find(name);
  if (it == cues.end()) {
    // Once per name: a missing table entry is a content fault, not something to log every shot.
    if (unknown_.emplace(name).second) log().error("sound: no cue named \"" + std::string(name) + "\"");
    return false;
  }
  // The listener may have moved since the last frame (a level just built, a camera just made).
  follow_listener();
  return mixer_->play(it->second, at ? std::optional<glm::vec3>(*at) : std::nullopt) != 0;
}

void CuePlayer::follow_listener() {
  if (!camera_) camera_ = world().find_with_tag("MainCamera");
  const eng::Object* camera = camera_.get();
  if (!camera) return;
  const glm::mat4 m = eng::world_matrix(*camera);
  eng::Listener listener;
  listener.position = glm::vec3(m[3]);
  const glm::vec3 forward = -glm::vec3(m[2]);
  const glm::vec3 up = glm::vec3(m[1]);
  if (glm::length(forward) > 1e-6f) listener.forward = glm::normalize(forward);
  if (glm::length(up) > 1e-6f) listener.up = glm::normalize(up);
  mixer_->set_listener(listener);
}

void CuePlayer::late_update() {
  if (!mixer_) return;
  follow_listener();
  mixer_->update();
}

}  // namespace game
