/*
 * Lets a developer drive the ad networks with typed commands. The handlers get the control
 * interface through controls_of, which looks the networks up in the world on each run, so no
 * pointer is kept between commands. When there is nothing to control, its error reply is returned
 * as it stands. A false from the controls also becomes an error reply, which the console adds to
 * its error count.
 */
#include "console/ad_commands.h"

#include "console/console.h"
#include "engine/core/world.h"
#include "engine/text/format.h"
#include "game/ads/exchange_event.h"
#include "platform/ads/ad_networks.h"

namespace app {

namespace {

using Args = std::vector<std::string>;

// The controls of the installed networks, or null with the reason in error.
platform::AdNetworkControls* controls_of(eng::World& world, Reply& error) {
  platform::AdNetworks* networks = platform::ad_networks(world);
  if (!networks) {
    error = Reply::error("no ad networks are installed");
    return nullptr;
  }
  if (!networks->controls) {
    error = Reply::error("these ad networks have no developer controls");
    return nullptr;
  }
  return networks->controls.get();
}

// With two kinds shown this gives text such as "NAME: ready; shown banner 2, video 1": first puts
// a space before the first count and a comma before the later ones.
std::string status_line(const platform::AdNetworkStatus& status) {
  std::string line = status.network + ": " + status.readiness + "; shown";
  bool first = true;
  for (const auto& count : status.shown) {
    line += (first ? " " : ", ") + count.kind + " " + std::to_string(count.shown);
    first = false;
  }
  return line;
}

}  // namespace

void add_ad_commands(Console& console) {
  eng::World& world = console.world();

  console.add("ads",
              "ads [NETWORK ready|empty]: each ad network's readiness and ads shown, or makes one ready/empty now",
              [&world](const Args& args) {
                Reply error;
                platform::AdNetworkControls* controls = controls_of(world, error);
                if (!controls) return error;
                if (args.empty()) {
                  Reply reply;
                  for (const auto& status : controls->status()) reply.lines.push_back(status_line(status));
                  return reply;
                }
                // The second word is checked here because the call below would take anything other
                // than "ready" as a request for empty.
                if (args.size() != 2 || (args[1] != "ready" && args[1] != "empty")) {
                  return Reply::error("usage: ads [display|video|mediation|exchange ready|empty]");
                }
                if (!controls->set_ready(args[0], args[1] == "ready")) {
                  return Reply::error("no ad network '" + args[0] + "' (display, video, mediation, exchange)");
                }
                return Reply::line(args[0] + " " + args[1]);
              });

  console.add("adevent", "adevent \"TEXT\": delivers an exchange network event text", [&world](const Args& args) {
    if (args.size() != 1) return Reply::error("usage: adevent \"TEXT\"");
    Reply error;
    platform::AdNetworkControls* controls = controls_of(world, error);
    if (!controls) return error;
    // text starts as the raw word because unquote leaves it alone when there are no quotes, so a
    // bare word is delivered as typed.
    std::string text = args[0];
    unquote(args[0], text);
    if (!controls->deliver_exchange_event(text)) return Reply::error("the exchange network has no event receiver");
    // Only the echo is clipped; the network has been given the whole text by now.
    return Reply::line("delivered " + eng::clipped_text(text, game::kShownEventBytes));
  });

  console.add("adclose", "adclose: closes the ad on screen with its close control", [&world](const Args& args) {
    if (!args.empty()) return Reply::error("usage: adclose");
    Reply error;
    platform::AdNetworkControls* controls = controls_of(world, error);
    if (!controls) return error;
    if (!controls->close_ad()) return Reply::error("no ad is on screen");
    return Reply::line("closed the ad");
  });
}

}  // namespace app
