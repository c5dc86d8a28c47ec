#pragma once
// The exchange network: interstitials and incentivised interstitials, configured by an SDK key.
// It reports back through event texts handed to the receiver object named at initialisation,
// by calling that object's operation kExchangeEventOperation with the text.
// Threads: called on the main thread only; every event and callback reaches the game on the
// main thread (a backend answering from another thread posts through world.main_thread_queue();
// see platform/platform.h).

#include <string>
#include <string_view>

namespace eng {
class World;
}

namespace platform {

// The operation the network calls on its receiver's components, with one event text.
inline constexpr std::string_view kExchangeEventOperation = "onExchangeNetworkEventReceived";

class ExchangeNetwork {
 public:
  virtual ~ExchangeNetwork() = default;
  virtual void set_sdk_key(const std::string& key) = 0;
  virtual void initialize() = 0;
  // Names the scene object whose components hear the network's event texts.
  virtual void set_event_receiver(const std::string& object_name) = 0;

  virtual void preload_interstitial() = 0;
  virtual bool has_preloaded_interstitial() const = 0;
  // Shows the preloaded interstitial; nothing when none is preloaded.
  virtual void show_interstitial() = 0;

  virtual void load_incentivized_interstitial() = 0;
  virtual bool is_incentivized_interstitial_ready() const = 0;
  // Shows the loaded incentivised interstitial; nothing when none is ready.
  virtual void show_incentivized_interstitial() = 0;
};

// Hands one event text to every component of the active object named receiver that takes it.
// False when there is no such object or none of its components takes the event.
bool deliver_exchange_event(eng::World& world, std::string_view receiver, const std::string& text);

// A secret shown in diagnostics: its first four characters and its length, never the whole.
std::string mask_secret(std::string_view secret);

}  // namespace platform
