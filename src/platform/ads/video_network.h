#pragma once
// The video network: full-screen video ads of a default placement, shown plainly or with a
// callback that hears how the player left the ad. It loads its ads by itself once initialised.
// Threads: called on the main thread only; every event and callback reaches the game on the
// main thread (a backend answering from another thread posts through world.main_thread_queue();
// see platform/platform.h).

#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class VideoResult { finished, skipped, failed };

// "Finished", "Skipped" or "Failed".
std::string_view video_result_name(VideoResult result);

class VideoNetwork {
 public:
  virtual ~VideoNetwork() = default;
  virtual bool is_initialized() const = 0;
  virtual void initialize(const std::string& game_id) = 0;
  // An ad of the default placement is ready to show.
  virtual bool is_ready() const = 0;
  // Shows an ad of the default placement; nothing when none is ready.
  virtual void show() = 0;
  // Shows an ad of the default placement and reports the result; failed when none is ready.
  virtual void show(std::function<void(VideoResult)> on_result) = 0;
};

}  // namespace platform
