/*
 * Adds the "claim" command, which checks that a daily or timed reward is due, claims it and
 * replies with what it was. The handler finds the calendar in the world on each call and passes it
 * to one helper for each kind of reward. Both helpers refuse with the remaining wait before
 * changing anything, and claim through the calendar's panel if it has one.
 */
#include "console/reward_commands.h"

#include <charconv>

#include "console/console.h"
#include "engine/core/world.h"
#include "platform/rewards/calendar_panel.h"
#include "platform/rewards/reward_calendar.h"

namespace app {

namespace {

using Args = std::vector<std::string>;

// An empty optional reads as "no reward", so a claim can still be reported when its entry has
// none.
std::string describe(const std::optional<platform::RewardItem>& item) {
  return item ? std::to_string(item->reward) + " " + item->unit : std::string("no reward");
}

Reply claim_daily(platform::RewardCalendar& calendar) {
  platform::DailyRewards& daily = calendar.daily();
  if (!daily.can_claim()) {
    return Reply::error("no daily reward is due; the next in " + platform::format_wait(daily.time_to_next_claim()));
  }
  // Read before the claim, because claiming can move next_day on and the reply must name the day
  // just claimed.
  const int day = daily.next_day();
  // Through the panel when there is one, so its tiles and button follow as after a click.
  if (platform::CalendarPanel* panel = calendar.panel()) {
    panel->Claim();
  } else {
    daily.claim();
  }
  return Reply::line("claimed day " + std::to_string(day) + ": " + describe(daily.reward(day)));
}

Reply claim_timed(platform::RewardCalendar& calendar, const std::string& word) {
  int index = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), index);
  // The whole word has to be a number: "3x" stops at the x and is refused. "-1" does parse and is
  // left to the range check.
  if (ec != std::errc() || end != word.data() + word.size()) return Reply::error("usage: claim timed N");
  platform::TimedRewards& timed = calendar.timed();
  // Indexes run from 0 to count - 1, so with 4 rewards the last is "3". This check comes before
  // can_claim and the other calls that take the index.
  if (index < 0 || index >= timed.count()) {
    return Reply::error("no timed reward " + word + " (there are " + std::to_string(timed.count()) + ")");
  }
  if (!timed.can_claim(index)) {
    return Reply::error("timed reward " + word + " is due in " +
                        platform::format_wait(timed.time_to_next_claim(index)));
  }
  if (platform::CalendarPanel* panel = calendar.panel()) {
    panel->ClaimTimed(index);
  } else {
    timed.claim(index);
  }
  return Reply::line("claimed timed reward " + word + ": " + describe(timed.reward(index)));
}

}  // namespace

void add_reward_commands(Console& console) {
  eng::World& world = console.world();
  console.add("claim", "claim daily | claim timed N: claims a reward through the reward calendar",
              [&world](const Args& args) {
                platform::RewardCalendar* calendar = platform::reward_calendar(world);
                if (!calendar) return Reply::error("no reward calendar is installed");
                if (args.size() == 1 && args[0] == "daily") return claim_daily(*calendar);
                if (args.size() == 2 && args[0] == "timed") return claim_timed(*calendar, args[1]);
                return Reply::error("usage: claim daily | claim timed N");
              });
}

}  // namespace app
