#pragma once
// Opening web addresses in the system browser and ending the app.
//
// Only http:// and https:// addresses are opened; anything else (file:, javascript:, a bare
// word, an address with blanks or control characters) is refused and logged. The desktop's
// browser is in desktop_browser.h, the tests' in fake_browser.h.
// Threads: called on the main thread only; every event and callback reaches the game on the
// main thread (a backend answering from another thread posts through world.main_thread_queue();
// see platform/platform.h).

#include <memory>
#include <string>
#include <string_view>

namespace eng {
class World;
}

namespace platform {

// Whether url is an http:// or https:// address with a host and no blanks or control characters.
bool is_web_address(std::string_view url);

class Browser {
 public:
  explicit Browser(eng::World& world) : world_(world) {}
  virtual ~Browser() = default;

  // Opens url in the system browser; false (and logged) when it is refused or cannot start.
  bool open_url(std::string_view url);
  // Ends the app: every component hears the quit notification, then the main loop stops.
  virtual void quit() = 0;

 protected:
  // Starts the browser on an address already checked.
  virtual bool launch(const std::string& url) = 0;
  eng::World& world() const { return world_; }

 private:
  eng::World& world_;
};

// The world's browser (platform/platform.h); null when the app installed none.
Browser* browser(eng::World& world);
// Opens url through the world's browser; logs an error when none is installed.
bool open_in_browser(eng::World& world, std::string_view url);
// Ends the app through the world's browser and quit service, else through the world itself.
void quit_app(eng::World& world);

}  // namespace platform
