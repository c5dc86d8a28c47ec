#pragma once
// Helpers shared by the engine core and UI tests: a headless world stepped at 1/60 s with its log
// captured, a journal of what happened in which order, and a probe component that writes every
// hook it receives into that journal.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace eng::test {

constexpr double kFrameTime = 1.0 / 60.0;

// What happened, in order: "<label>.<hook>" lines from probes, "frame <n>" markers written by
// HeadlessWorld::frame(), and whatever a test adds itself.
class Journal {
 public:
  void add(std::string line) { lines_.push_back(std::move(line)); }
  const std::vector<std::string>& lines() const { return lines_; }
  // The lines so far, leaving the journal empty.
  std::vector<std::string> take() { return std::exchange(lines_, {}); }
  std::size_t count(std::string_view line) const {
    return static_cast<std::size_t>(std::count(lines_.begin(), lines_.end(), line));
  }
  bool contains(std::string_view line) const { return count(line) > 0; }
  // Position of the first such line, or -1.
  int index_of(std::string_view line) const {
    auto it = std::find(lines_.begin(), lines_.end(), line);
    return it == lines_.end() ? -1 : static_cast<int>(it - lines_.begin());
  }

 private:
  std::vector<std::string> lines_;
};

// Writes "<label>.<hook>" for each hook it receives, then runs react (when set) so a test can make
// a hook do something: destroy an object, start a routine, load a scene.
// fixed_update and on_gui are left out of the journal unless quiet is cleared, as they would
// crowd every frame of the expected sequences.
class Probe : public Script<Probe> {
 public:
  static constexpr std::string_view kClassName = "Probe";

  explicit Probe(Journal& journal, std::string label = "probe") : journal(&journal), label(std::move(label)) {}

  Journal* journal;
  std::string label;
  std::set<std::string, std::less<>> quiet{"fixed_update", "on_gui"};
  std::function<void(Probe&, std::string_view hook)> react;
  int value = 0;  // a field a builder can fill; awake writes what it saw

  void awake() override {
    note("awake");
    journal->add(label + ".awake saw value " + std::to_string(value));
  }
  void on_enable() override { note("on_enable"); }
  void start() override { note("start"); }
  void fixed_update() override { note("fixed_update"); }
  void update() override { note("update"); }
  void late_update() override { note("late_update"); }
  void on_gui(Gui&) override { note("on_gui"); }
  void on_disable() override { note("on_disable"); }
  void on_destroy() override { note("on_destroy"); }
  void application_quit() override { note("application_quit"); }

 private:
  void note(std::string_view hook) {
    if (!quiet.contains(hook)) journal->add(label + "." + std::string(hook));
    if (react) react(*this, hook);
  }
};

// Removes the "saw value" lines awake adds, for tests that only look at the order of hooks.
inline std::vector<std::string> hooks_only(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& line : lines) {
    if (line.find(" saw value ") == std::string::npos) out.push_back(line);
  }
  return out;
}

// A world without window or device, with its log captured and a journal for its probes.
// The journal is declared before the world so the world's teardown can still write to it.
class HeadlessWorld {
 public:
  HeadlessWorld() { log_->add_sink(captured_); }

  World& world() { return world_; }
  Journal& journal() { return journal_; }

  // Runs one frame of 1/60 s, after writing "frame <n>" into the journal.
  void frame() {
    journal_.add("frame " + std::to_string(world_.time().frame_count + 1));
    world_.frame(kFrameTime);
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) frame();
  }

  // A new top-level object carrying one probe.
  Probe& probe(const std::string& label, Object* parent = nullptr) {
    return world_.create(label, parent).add_component<Probe>(journal_, label);
  }

  // The error lines logged so far.
  std::vector<std::string> errors() const {
    std::vector<std::string> texts;
    for (const auto& line : captured_->lines()) {
      if (line.level == LogLevel::error) texts.push_back(line.text);
    }
    return texts;
  }
  void clear_log() { captured_->clear(); }

 private:
  Journal journal_;
  std::shared_ptr<CaptureSink> captured_ = std::make_shared<CaptureSink>();
  std::shared_ptr<Log> log_ = std::make_shared<Log>();
  World world_{log_};
};

}  // namespace eng::test
