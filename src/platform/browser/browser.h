#pragma once
// Opening web addresses in the system browser and ending the app.
//
// Only http:// and https:// addresses are opened; anything else (file:, javascript:, a bare
// word, an address with blanks or control characters) is refused and logged. The desktop opens
// an address by starting the opener program with the address as its one argument: no shell
// ever sees it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// The browser the world provides; null when none was installed.
Browser* browser(eng::World& world);
// Opens url through the world's browser; logs an error when none is installed.
bool open_in_browser(eng::World& world, std::string_view url);
// Ends the app through the world's browser and quit service, else through the world itself.
void quit_app(eng::World& world);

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

// For tests: remembers the addresses it would open and the quit requests.
class FakeBrowser : public Browser {
 public:
  explicit FakeBrowser(eng::World& world) : Browser(world) {}
  void quit() override { ++quit_count; }

  std::vector<std::string> opened;
  int quit_count = 0;

 protected:
  bool launch(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
};

}  // namespace platform
