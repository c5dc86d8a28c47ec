#include "platform/rewards/stored_reward_calendar.h"

#include <charconv>
#include <map>

#include "engine/core/saturating.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/store.h"
#include "engine/time/clock.h"

namespace platform {

namespace {

using std::chrono::seconds;

std::int64_t to_epoch_seconds(eng::DateTime t) {
  return std::chrono::duration_cast<seconds>(t.time_since_epoch()).count();
}

// The damaged values already logged, by key: panels read the claim times every frame, and one
// damaged value is one error line, not one per frame. A key that reads well again is forgotten,
// so damage that comes back is logged again.
class DamageReports {
 public:
  // True the first time this text is reported under key.
  bool first_report(const std::string& key, const std::string& text) {
    auto [it, added] = reported_.try_emplace(key, text);
    if (added) return true;
    if (it->second == text) return false;
    it->second = text;
    return true;
  }
  void readable(const std::string& key) { reported_.erase(key); }

 private:
  std::map<std::string, std::string> reported_;
};

// A claim time kept as decimal epoch seconds (the store's integers are 32-bit).
class ClaimTime {
 public:
  ClaimTime(eng::World& world, std::string key, DamageReports& reports)
      : world_(world), key_(std::move(key)), reports_(reports) {}

  // The stored time; nothing when never claimed. A damaged value is logged once and read as never.
  std::optional<std::int64_t> read() const {
    if (!world_.store().has_key(key_)) return std::nullopt;
    const std::string text = world_.store().get_string(key_);
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
      if (reports_.first_report(key_, text)) world_.log().error("Reward calendar: unreadable claim time under " + key_);
      return std::nullopt;
    }
    reports_.readable(key_);
    return value;
  }
  void write(std::int64_t value) { world_.store().set_string(key_, std::to_string(value)); }
  // Seconds since the claim; nothing when never claimed. Negative when the clock went back.
  std::optional<std::int64_t> elapsed() const {
    auto at = read();
    if (!at) return std::nullopt;
    return eng::saturating_sub(to_epoch_seconds(world_.clock().now()), *at);
  }
  std::int64_t now() const { return to_epoch_seconds(world_.clock().now()); }

 private:
  eng::World& world_;
  std::string key_;
  DamageReports& reports_;
};

class StoredDailyRewards : public DailyRewards {
 public:
  StoredDailyRewards(eng::World& world, const RewardCalendarSettings& settings, DamageReports& reports)
      : world_(world), settings_(settings), claimed_at_(world, std::string(kDailyClaimedAtKey), reports) {}

  int day_count() const override { return static_cast<int>(settings_.days.size()); }

  std::optional<RewardItem> reward(int day) const override {
    if (day < 1 || day > day_count()) return std::nullopt;
    return settings_.days[static_cast<std::size_t>(day - 1)];
  }

  int last_claimed_day() const override {
    auto elapsed = claimed_at_.elapsed();
    if (!elapsed || *elapsed >= settings_.streak_reset.count()) return 0;
    const int day = world_.store().get_int(kDailyDayKey, 0);
    return (day >= 1 && day <= day_count()) ? day : 0;
  }

  int next_day() const override {
    if (day_count() == 0) return 0;
    return last_claimed_day() % day_count() + 1;
  }

  std::chrono::seconds time_to_next_claim() const override {
    auto elapsed = claimed_at_.elapsed();
    if (!elapsed) return seconds(0);
    const std::int64_t wait = eng::saturating_sub<std::int64_t>(settings_.claim_interval.count(), *elapsed);
    return seconds(wait > 0 ? wait : 0);
  }

  bool can_claim() const override { return day_count() > 0 && time_to_next_claim().count() == 0; }

  std::optional<int> claim() override {
    if (!can_claim()) return std::nullopt;
    const int day = next_day();
    // The claim and what the handlers pay for it are saved together: a kill can neither pay
    // without marking the day claimed nor mark it without paying.
    eng::StoreGroup group(world_.store());
    // Stored before the handlers run, so a handler that claims again finds nothing due.
    world_.store().set_int(kDailyDayKey, day);
    claimed_at_.write(claimed_at_.now());
    world_.log().info("Reward calendar: day " + std::to_string(day) + " claimed");
    on_claim.raise(day);
    group.commit();
    return day;
  }

 private:
  eng::World& world_;
  const RewardCalendarSettings& settings_;
  ClaimTime claimed_at_;
};

class StoredTimedRewards : public TimedRewards {
 public:
  StoredTimedRewards(eng::World& world, const RewardCalendarSettings& settings, DamageReports& reports)
      : world_(world), settings_(settings), reports_(reports) {}

  int count() const override { return static_cast<int>(settings_.timed.size()); }

  std::optional<RewardItem> reward(int index) const override {
    if (index < 0 || index >= count()) return std::nullopt;
    return settings_.timed[static_cast<std::size_t>(index)].reward;
  }

  std::chrono::seconds time_to_next_claim(int index) const override {
    if (index < 0 || index >= count()) return seconds(0);
    auto elapsed = ClaimTime(world_, timed_claimed_at_key(index), reports_).elapsed();
    if (!elapsed) return seconds(0);
    const std::int64_t wait =
        eng::saturating_sub<std::int64_t>(settings_.timed[static_cast<std::size_t>(index)].wait.count(), *elapsed);
    return seconds(wait > 0 ? wait : 0);
  }

  bool can_claim(int index) const override {
    return index >= 0 && index < count() && time_to_next_claim(index).count() == 0;
  }

  bool claim(int index) override {
    if (!can_claim(index)) return false;
    ClaimTime at(world_, timed_claimed_at_key(index), reports_);
    eng::StoreGroup group(world_.store());
    at.write(at.now());
    world_.log().info("Reward calendar: timed reward " + std::to_string(index) + " claimed");
    on_claim.raise(index);
    group.commit();
    return true;
  }

 private:
  eng::World& world_;
  const RewardCalendarSettings& settings_;
  DamageReports& reports_;
};

class StoredRewardCalendar : public RewardCalendar {
 public:
  StoredRewardCalendar(eng::World& world, RewardCalendarSettings settings)
      : settings_(std::move(settings)), daily_(world, settings_, reports_), timed_(world, settings_, reports_) {}
  DailyRewards& daily() override { return daily_; }
  TimedRewards& timed() override { return timed_; }

 private:
  RewardCalendarSettings settings_;
  DamageReports reports_;  // before the rewards, which keep a reference
  StoredDailyRewards daily_;
  StoredTimedRewards timed_;
};

}  // namespace

std::string timed_claimed_at_key(int index) { return "RewardCalendar.Timed" + std::to_string(index) + ".ClaimedAt"; }

std::unique_ptr<RewardCalendar> make_stored_reward_calendar(eng::World& world, RewardCalendarSettings settings) {
  return std::make_unique<StoredRewardCalendar>(world, std::move(settings));
}

}  // namespace platform
