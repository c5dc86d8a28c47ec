/*
 * Forwards cue names to one replaceable sink and counts them whether or not a sink is set.
 */
#include "kit/effects/sound_cues.h"

#include "kit/kit_services.h"

namespace kit {

int SoundCues::set_sink(Sink sink) {
  sink_ = std::move(sink);
  sink_id_ = next_id_++;
  return sink_id_;
}

void SoundCues::clear_sink(int id) {
  // If set_sink gave 1 and then 2, clearing 1 does nothing, so the second owner keeps its sink.
  if (id != sink_id_) return;
  sink_ = nullptr;
  sink_id_ = 0;
}

void SoundCues::play(std::string_view cue, glm::vec3 at) const {
  ++count_;
  if (sink_) sink_(cue, &at);
}

void SoundCues::play_at_ears(std::string_view cue) const {
  ++count_;
  if (sink_) sink_(cue, nullptr);
}

SoundCues& SoundCues::of(eng::World& world) { return services(world).cues; }

}  // namespace kit
