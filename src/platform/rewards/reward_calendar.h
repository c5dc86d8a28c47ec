#pragma once
// The reward calendar: a daily reward that pays one day of a list per claim, timed rewards that
// come back after a wait, the claim events the game listens to, and the calendar's panel.
//
// The calendar is one platform service. Its daily and timed components each carry a claim event
// (every handler gets the claimed day or index) and a reward lookup by that number.
// Threads: called on the main thread only; every event and callback reaches the game on the
// main thread (a backend answering from another thread posts through world.main_thread_queue();
// see platform/platform.h).

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"

namespace eng {
class Object;
class World;
}  // namespace eng

namespace platform {

// One reward: the label the panel shows and the amount it pays.
struct RewardItem {
  std::string unit;
  std::int32_t reward = 0;
  std::string sprite;  // picture of the tile; the game does not read it
};

// The handlers told about a claim, with the claimed day or index.
class ClaimEvent {
 public:
  using Handler = std::function<void(int)>;
  using Id = std::uint64_t;

  // Adds a handler; the id removes it again.
  Id add(Handler handler);
  void remove(Id id);
  // Calls every handler in the order added. A handler may add or remove handlers meanwhile;
  // the call goes to the handlers present when the claim happened.
  void raise(int number) const;
  std::size_t size() const { return handlers_.size(); }

 private:
  std::vector<std::pair<Id, Handler>> handlers_;
  Id next_id_ = 1;
};

class DailyRewards {
 public:
  virtual ~DailyRewards() = default;

  ClaimEvent on_claim;

  // Number of day tiles.
  virtual int day_count() const = 0;
  // The reward of a day, counted from 1; nothing outside the list.
  virtual std::optional<RewardItem> reward(int day) const = 0;
  // The day the next claim pays (1 after a broken run of days).
  virtual int next_day() const = 0;
  // The last day claimed in the current run of days, 0 when none.
  virtual int last_claimed_day() const = 0;
  virtual bool can_claim() const = 0;
  // How long until the next claim is due; zero when it is due now.
  virtual std::chrono::seconds time_to_next_claim() const = 0;
  // Claims the due day and tells on_claim; nothing when no day is due.
  virtual std::optional<int> claim() = 0;
};

class TimedRewards {
 public:
  virtual ~TimedRewards() = default;

  ClaimEvent on_claim;

  virtual int count() const = 0;
  // The reward at an index, counted from 0; nothing outside the list.
  virtual std::optional<RewardItem> reward(int index) const = 0;
  virtual bool can_claim(int index) const = 0;
  virtual std::chrono::seconds time_to_next_claim(int index) const = 0;
  // Claims the reward at index and tells on_claim; false when it is not due or not in the list.
  virtual bool claim(int index) = 0;
};

class CalendarPanel;

class RewardCalendar {
 public:
  virtual ~RewardCalendar() = default;

  virtual DailyRewards& daily() = 0;
  virtual TimedRewards& timed() = 0;

  // The calendar's interface object: the panel last built, while it exists.
  CalendarPanel* panel() const { return panel_.get(); }
  // Activates the panel's display surface; false when no panel exists.
  bool show_panel();

 private:
  friend class CalendarPanel;
  eng::Handle<CalendarPanel> panel_;
};

// The world's calendar (platform/platform.h); null when the app installed none.
RewardCalendar* reward_calendar(eng::World& world);

struct TimedRewardSettings {
  RewardItem reward;
  std::chrono::seconds wait{std::chrono::hours(1)};
};

struct RewardCalendarSettings {
  std::vector<RewardItem> days;  // day 1 first
  std::chrono::seconds claim_interval{std::chrono::hours(24)};
  std::chrono::seconds streak_reset{std::chrono::hours(48)};  // a later claim starts at day 1 again
  std::vector<TimedRewardSettings> timed;
};

// "3h 05m 09s", "12m 30s", "45s": a waiting time as the panel shows it.
std::string format_wait(std::chrono::seconds wait);

}  // namespace platform
