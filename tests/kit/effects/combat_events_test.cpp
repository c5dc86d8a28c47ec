// The fight's event list: every listener hears each event in the order it listened; a listener
// added while an event is delivered hears from the next one on; one forgotten meanwhile is not
// called again, even later in the same delivery.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kit/effects/combat_events.h"

namespace kit {
namespace {

CombatEvents::Listener on_shot(std::function<void(const ShotEvent&)> fn) {
  CombatEvents::Listener l;
  l.shot = std::move(fn);
  return l;
}

CombatEvents::Listener on_player_hit(std::function<void(const PlayerHitEvent&)> fn) {
  CombatEvents::Listener l;
  l.player_hit = std::move(fn);
  return l;
}

TEST(CombatEvents, ListenersHearEventsInOrderUntilForgotten) {
  CombatEvents events;
  std::vector<std::string> heard;
  const int a = events.listen(on_shot([&](const ShotEvent&) { heard.push_back("a shot"); }));
  CombatEvents::Listener b = on_shot([&](const ShotEvent&) { heard.push_back("b shot"); });
  b.impact = [&](const ImpactEvent&) { heard.push_back("b impact"); };
  events.listen(std::move(b));
  events.shot({});
  events.impact({});
  events.forget(a);
  events.shot({});
  EXPECT_EQ(heard, (std::vector<std::string>{"a shot", "b shot", "b impact", "b shot"}));
}

TEST(CombatEvents, ChangesMadeByAListenerDuringAnEventTakeEffectSafely) {
  CombatEvents events;
  std::vector<std::string> heard;
  int second = 0;
  int self = 0;
  // The first listener forgets itself and the second one, and adds a third, while it runs.
  self = events.listen(on_player_hit([&](const PlayerHitEvent&) {
    heard.push_back("first");
    events.forget(self);
    events.forget(second);
    for (int i = 0; i < 20; ++i) {  // enough to make the list grow and move
      events.listen(on_player_hit([&, i](const PlayerHitEvent&) {
        if (i == 0) heard.push_back("added");
      }));
    }
  }));
  second = events.listen(on_player_hit([&](const PlayerHitEvent&) { heard.push_back("second"); }));

  events.player_hit({});
  EXPECT_EQ(heard, std::vector<std::string>{"first"});
  events.player_hit({});
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "added"}));
}

}  // namespace
}  // namespace kit
