/*
 * Opens web addresses and quits the app through the browser service installed in a world. An
 * address must pass a check of its form before it reaches launch. Without a browser, opening logs
 * an error and returns false, while quitting asks the world instead.
 */
#include "platform/browser/browser.h"

#include <cctype>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "platform/platform.h"

namespace platform {

namespace {

// Only text is lowered, so prefix must be given in lower case.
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
    // Where char is signed, bytes above 0x7f would be negative and be refused as control
    // characters without this cast.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

bool Browser::open_url(std::string_view url) {
  if (!is_web_address(url)) {
    // A refused address may hold control characters, so it is logged through printable().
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

}  // namespace platform
