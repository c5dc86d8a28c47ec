#include "platform/browser/desktop_browser.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/widgets.h"

extern char** environ;

namespace platform {

namespace {

constexpr float kAddressSeconds = 6.0f;

// Removes its object after a while of real time (the address also shows over a paused game).
class RemoveAfterRealSeconds : public eng::Component {
 public:
  std::string_view class_name() const override { return "RemoveAfterRealSeconds"; }
  float seconds = kAddressSeconds;
  void start() override { start_routine(run()); }

 private:
  eng::Routine run() {
    co_await eng::realtime_seconds(seconds);
    world().destroy(object());
  }
};

eng::Text& add_line(eng::Object& parent, std::string name, std::string text, float y, int size) {
  eng::Object& line = parent.add_child(std::move(name));
  auto& layout = line.add_component<eng::RectLayout>();
  layout.anchor_min = layout.anchor_max = {0.5f, 0.5f};
  layout.position = {0.0f, y};
  layout.size = {860.0f, 44.0f};
  auto& label = line.add_component<eng::Text>();
  label.text = std::move(text);
  label.font_size = size;
  return label;
}

}  // namespace

// The openers started and not yet ended, and what to do when one fails.
struct DesktopBrowser::Openers {
  struct Child {
    int pid = 0;
    std::string url;
  };

  Openers(eng::World& world, std::string opener, ClipboardWriter clipboard)
      : world(world), opener(std::move(opener)), clipboard(std::move(clipboard)) {}

  // Forgets the openers that have ended; shows the address of each that failed.
  void reap() {
    std::vector<Child> running;
    std::vector<std::pair<Child, int>> done;
    for (Child& child : children) {
      int status = 0;
      if (waitpid(child.pid, &status, WNOHANG) == 0) {
        running.push_back(std::move(child));
      } else {
        done.emplace_back(std::move(child), status);
      }
    }
    children = std::move(running);
    for (const auto& [child, status] : done) ended(child, status);
  }

  void ended(const Child& child, int status) {
    // xdg-open ends with a failure status when it finds no browser to hand the address to.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    world.log().error(opener + " could not open " + child.url);
    show_address(child.url);
  }

  // Shows url on screen, and copies it, because no browser took it.
  void show_address(const std::string& url) {
    const bool copied = clipboard && clipboard(url);
    world.log().info((copied ? "Address copied to the clipboard: " : "Address shown: ") + url);
    if (eng::Object* previous = world.find(kUnopenedAddressObject)) world.destroy(*previous);
    world.building([&] {
      eng::Object& root = world.create(std::string(kUnopenedAddressObject));
      root.keep_across_loads();
      root.add_component<eng::Canvas>().sort_order = 960;
      eng::stretch_to_parent(root.add_component<eng::RectLayout>());
      eng::Object& box = root.add_child("Box");
      auto& layout = box.add_component<eng::RectLayout>();
      layout.anchor_min = layout.anchor_max = {0.5f, 0.2f};
      layout.size = {900.0f, copied ? 150.0f : 110.0f};
      box.add_component<eng::Image>().colour = {0.05f, 0.06f, 0.08f, 1.0f};
      add_line(box, "Heading", std::string(kOpenItYourself), copied ? 44.0f : 24.0f, 24);
      add_line(box, "BrowserAddress", url, copied ? 0.0f : -22.0f, 26).bold = true;
      if (copied) add_line(box, "Copied", "Copied to the clipboard", -44.0f, 20);
      root.add_component<RemoveAfterRealSeconds>();
    });
  }

  eng::World& world;
  std::string opener;
  ClipboardWriter clipboard;
  std::vector<Child> children;
};

namespace {

// A kept object that looks for ended openers once a frame.
class OpenerWatch : public eng::Component {
 public:
  std::string_view class_name() const override { return "OpenerWatch"; }
  std::function<void()> look;
  void update() override {
    if (look) look();
  }
};

}  // namespace

DesktopBrowser::DesktopBrowser(eng::World& world, std::string opener, ClipboardWriter clipboard)
    : Browser(world), openers_(std::make_shared<Openers>(world, std::move(opener), std::move(clipboard))) {}

DesktopBrowser::~DesktopBrowser() {
  // Ended openers are reaped; nothing is shown from here, the world may be going too.
  for (const Openers::Child& child : openers_->children) waitpid(child.pid, nullptr, WNOHANG);
}

void DesktopBrowser::quit() { world().request_quit(); }

bool DesktopBrowser::launch(const std::string& url) {
  openers_->reap();
  const std::string& opener = openers_->opener;
  // argv is built by hand: the opener gets the address as one argument and no shell runs.
  std::string program = opener;
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int result = opener.find('/') == std::string::npos
                         ? posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ)
                         : posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (result != 0) {
    world().log().error("Could not start " + opener + ": " + std::strerror(result));
    openers_->show_address(url);
    return false;
  }
  openers_->children.push_back({pid, url});
  if (!watch_) {
    world().building([&] {
      eng::Object& watch = world().create("OpenerWatch");
      watch.keep_across_loads();
      watch.add_component<OpenerWatch>().look = [openers = openers_] { openers->reap(); };
      watch_ = &watch;
    });
  }
  return true;
}

void DesktopBrowser::wait_for_openers() {
  for (const Openers::Child& child : openers_->children) {
    int status = 0;
    while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {}
    openers_->ended(child, status);
  }
  openers_->children.clear();
}

}  // namespace platform
