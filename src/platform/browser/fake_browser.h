#pragma once
// The tests' browser.

#include <string>
#include <vector>

#include "platform/browser/browser.h"

namespace platform {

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
