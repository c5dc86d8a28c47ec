#include "platform/browser/desktop_browser.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "engine/core/world.h"
#include "engine/log/log.h"

extern char** environ;

namespace platform {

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
