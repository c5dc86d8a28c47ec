#pragma once
// The desktop's browser: opens an address by starting the opener program with the address as
// its one argument, so no shell ever sees it. Where the system has no browser (the opener cannot
// start, or ends with a failure) the address is shown on screen for the player to type in, and
// copied to the clipboard when there is one.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/input/clipboard.h"
#include "platform/browser/browser.h"

namespace eng {
class Object;
}

namespace platform {

// The desktop: starts opener (found on PATH unless it holds a '/') with the address as its
// only argument, without a shell, and quits through the world.
class DesktopBrowser : public Browser {
 public:
  using ClipboardWriter = std::function<bool(const std::string&)>;

  explicit DesktopBrowser(eng::World& world, std::string opener = "xdg-open",
                          ClipboardWriter clipboard = eng::write_sdl_clipboard);
  ~DesktopBrowser() override;
  DesktopBrowser(const DesktopBrowser&) = delete;
  DesktopBrowser& operator=(const DesktopBrowser&) = delete;

  void quit() override;
  // Waits for every opener started so far to end (tests; the app never waits), then shows the
  // address of each that failed.
  void wait_for_openers();

 protected:
  bool launch(const std::string& url) override;

 private:
  struct Openers;
  // Shared with the kept object that looks for ended openers once a frame, so neither outlives
  // what it uses.
  std::shared_ptr<Openers> openers_;
  eng::Handle<eng::Object> watch_;
};

// The top-level object that shows an address no browser opened; its label "BrowserAddress"
// holds the address.
inline constexpr std::string_view kUnopenedAddressObject = "UnopenedAddress";
inline constexpr std::string_view kOpenItYourself = "No browser here. Open this address:";

}  // namespace platform
