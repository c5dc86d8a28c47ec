#pragma once
// The desktop's browser: opens an address by starting the opener program with the address as
// its one argument, so no shell ever sees it.

#include <string>
#include <vector>

#include "platform/browser/browser.h"

namespace platform {

// The desktop: starts opener (found on PATH unless it holds a '/') with the address as its
// only argument, without a shell, and quits through the world.
class DesktopBrowser : public Browser {
 public:
  explicit DesktopBrowser(eng::World& world, std::string opener = "xdg-open");
  ~DesktopBrowser() override;
  DesktopBrowser(const DesktopBrowser&) = delete;
  DesktopBrowser& operator=(const DesktopBrowser&) = delete;

  void quit() override;
  // Waits for every opener started so far to end (tests; the app never waits).
  void wait_for_openers();

 protected:
  bool launch(const std::string& url) override;

 private:
  void reap_finished();
  std::string opener_;
  std::vector<int> children_;
};

}  // namespace platform
