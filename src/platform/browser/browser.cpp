#include "platform/browser/browser.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "platform/platform.h"

extern char** environ;

namespace platform {

namespace {

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// The address as a log line may show it: control characters become '?', long ones are cut.
std::string printable(std::string_view url) {
  std::string out;
  for (char c : url.substr(0, 200)) {
    const auto u = static_cast<unsigned char>(c);
    out += (u < 0x20 || u == 0x7f) ? '?' : c;
  }
  if (url.size() > 200) out += "...";
  return out;
}

}  // namespace

bool is_web_address(std::string_view url) {
  std::size_t host_start = 0;
  if (starts_with_ignoring_case(url, "https://")) {
    host_start = 8;
  } else if (starts_with_ignoring_case(url, "http://")) {
    host_start = 7;
  } else {
    return false;
  }
  if (url.size() <= host_start || url[host_start] == '/') return false;
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

bool Browser::open_url(std::string_view url) {
  if (!is_web_address(url)) {
    world_.log().error("Refused to open \"" + printable(url) + "\": only http:// and https:// addresses are opened");
    return false;
  }
  world_.log().info("Opening " + std::string(url));
  return launch(std::string(url));
}

Browser* browser(eng::World& world) {
  Services* list = services(world);
  return list ? list->browser.get() : nullptr;
}

bool open_in_browser(eng::World& world, std::string_view url) {
  if (Browser* b = browser(world)) return b->open_url(url);
  world.log().error("No browser is installed to open \"" + printable(url) + "\"");
  return false;
}

void quit_app(eng::World& world) {
  if (Browser* b = browser(world)) {
    b->quit();
  } else {
    world.request_quit();
  }
}

DesktopBrowser::DesktopBrowser(eng::World& world, std::string opener) : Browser(world), opener_(std::move(opener)) {}

DesktopBrowser::~DesktopBrowser() { reap_finished(); }

void DesktopBrowser::quit() { world().request_quit(); }

bool DesktopBrowser::launch(const std::string& url) {
  reap_finished();
  // argv is built by hand: the opener gets the address as one argument and no shell runs.
  std::string program = opener_;
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int result = opener_.find('/') == std::string::npos
                         ? posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ)
                         : posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (result != 0) {
    world().log().error("Could not start " + opener_ + ": " + std::strerror(result));
    return false;
  }
  children_.push_back(pid);
  return true;
}

void DesktopBrowser::reap_finished() {
  std::erase_if(children_, [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

void DesktopBrowser::wait_for_openers() {
  for (int pid : children_) {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
  }
  children_.clear();
}

}  // namespace platform
