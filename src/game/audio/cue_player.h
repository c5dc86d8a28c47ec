#pragma once
// Plays the fight's sound cues (shots, impacts, steps, barks, the heartbeat) through the spatial
// mixer, heard from the player's camera ("MainCamera"): world sounds fade with distance and pan
// with direction, and a fixed budget of voices goes to the cues that matter most. Lives on the
// audio manager's object, so it survives scene loads with it; the cue table comes from the
// content's sound table.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/audio/spatial_mixer.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace game {

class CuePlayer : public eng::Script<CuePlayer> {
 public:
  static constexpr std::string_view kClassName = "CuePlayer";

  static inline eng::Handle<CuePlayer> Instance;

  // The cues by name; set by the content before the object wakes.
  std::map<std::string, eng::CueSound, std::less<>> cues;
  int voices = eng::SpatialMixer::kDefaultVoices;

  void awake() override;
  void late_update() override;
  void on_destroy() override;

  // Plays a named cue at a place in the world, or with none at the listener's ears. False when
  // it is not heard (unknown name, too far, or no voice to spare).
  bool play(std::string_view name, const glm::vec3* at);

  // Null before the object woke.
  const eng::SpatialMixer* mixer() const { return mixer_.get(); }

 private:
  void follow_listener();

  std::unique_ptr<eng::SpatialMixer> mixer_;
  eng::Handle<eng::Object> camera_;
  std::set<std::string, std::less<>> unknown_;  // names already reported missing
  int sink_ = 0;
};

}  // namespace game
