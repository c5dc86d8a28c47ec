#pragma once
// The mediation network: interstitials fetched ahead, asked for availability and shown, and a
// test suite for checking the integration on a device.
// Threads: called on the main thread only; every event and callback reaches the game on the
// main thread (a backend answering from another thread posts through world.main_thread_queue();
// see platform/platform.h).

#include <string>

namespace platform {

class MediationNetwork {
 public:
  virtual ~MediationNetwork() = default;
  // Starts the network for the publisher; flags are the network's option bits.
  virtual void start(const std::string& publisher_id, int flags) = 0;
  virtual void fetch_interstitial() = 0;
  virtual bool is_interstitial_available() const = 0;
  // Shows the fetched interstitial; nothing when none is available.
  virtual void show_interstitial() = 0;
  virtual void show_test_suite() = 0;
};

}  // namespace platform
