/*
 * Keeps a stored energy count that refills with clock time, and shows it with a countdown. start()
 * settles what is owed since the stored clock; after that update() counts down frame by frame
 * while the display() routine writes the timer text. The stored count is the authority and
 * currentEnergy a copy that UpdateEnergy() rereads, so code that changes the store has to call it
 * afterwards. While stop is set, update() does nothing and display() ends, until UpdateEnergy()
 * finds the count below the cap and starts a new countdown.
 */
#include "game/menus/energy_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/object.h"
#include "engine/core/saturating.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/store.h"
#include "engine/text/format.h"
#include "engine/time/time.h"
#include "game/core/game_services.h"
#include "game/menus/energy_clock.h"
#include "game/story/story_table.h"

namespace game {

namespace {

constexpr std::string_view kTotalEnergy = "totalenergy";
constexpr std::string_view kSysString = "sysString";
constexpr std::string_view kUnlockedLevels = "UnlockedLevels";
// The completion bar's level count when no story table is published.
constexpr int kDefaultStoryLevels = 20;

using Seconds = std::chrono::duration<double>;

void set_object_active(const eng::Handle<eng::Text>& text, bool active) {
  if (eng::Text* t = text.get()) t->object().set_active(active);
}

}  // namespace

void EnergyManager::bind_operations(eng::OperationTable& ops) {
  ops.add("CheckEnergy", &EnergyManager::CheckEnergy);
  ops.add("UpdateEnergy", &EnergyManager::UpdateEnergy);
  ops.add("CalculateProgress", &EnergyManager::CalculateProgress);
}

void EnergyManager::start() {
  instance = this;
  eng::Store& saved = store();
  if (!saved.has_key(kTotalEnergy)) saved.set_int(kTotalEnergy, kFirstRunEnergy);
  // On a first run the clock is set to the present before it is read below, so almost no time has
  // passed and nothing is granted.
  if (!saved.has_key(kSysString)) write_stored_time(world().clock().now());
  CalculateProgress();
  currentEnergy = saved.get_int(kTotalEnergy, 0);

  currentDate = world().clock().now();
  energyClock_ = read_stored_time();
  difference = currentDate - energyClock_;
  if (difference < eng::DateTime::duration::zero()) {
    // The device clock went back past the stored time: nothing is owed, and counting starts
    // again from now rather than from a moment that has not come yet.
    energyClock_ = currentDate;
    write_stored_time(energyClock_);
    difference = {};
  }
  // 25 minutes 30 seconds away is 1530 seconds: 30 go to differenceSeconds and 25 to
  // differenceTime, which is limited to what 32 bits hold after a very long absence.
  const auto whole_seconds = std::chrono::floor<std::chrono::seconds>(difference).count();
  differenceSeconds = static_cast<float>(whole_seconds % 60);
  differenceTime =
      static_cast<std::int32_t>(std::min<std::int64_t>(whole_seconds / 60, std::numeric_limits<std::int32_t>::max()));

  // UpdateEnergy() only switches icons on, so they must all be off before CheckEnergy() and
  // UpdateEnergy() run.
  for (const auto& icon : Energy) {
    if (eng::Image* image = icon.get()) image->object().set_active(false);
  }
  CheckEnergy();
  UpdateEnergy();
  started_ = true;
  // energyClock_ has been moved on by CheckEnergy(), so this is the rest of the running unit:
  // 25:30 away with two units granted leaves 5:30 used and 270 seconds to go.
  if (!stop) run_countdown(Seconds(energyClock_ + std::chrono::seconds(kSecondsPerUnit) - currentDate).count());
}

void EnergyManager::CheckEnergy() {
  log().error("Check   ENERGY " + std::to_string(currentEnergy));
  eng::Store& saved = store();
  // Each unit granted and the clock it moves are saved together.
  eng::StoreGroup charge(saved);
  int granted = 0;
  // With a count of 5 and 25 minutes owed, two passes leave a count of 7 and 5 minutes. With a
  // count of 10, one pass reaches the cap and the other 15 minutes are dropped below.
  while (currentEnergy < kEnergyCap && differenceTime >= kMinutesPerUnit) {
    differenceTime -= kMinutesPerUnit;
    saved.set_int(kTotalEnergy, saved.get_int(kTotalEnergy, 0) + 1);
    currentEnergy = saved.get_int(kTotalEnergy, 0);
    ++granted;
    UpdateEnergy();
  }
  if (currentEnergy >= kEnergyCap) {
    if (energyClock_ != currentDate) {
      energyClock_ = currentDate;
      write_stored_time(energyClock_);
    }
  } else if (granted > 0) {
    // Moved by the time used, not to the present, so the minutes left over still count towards the
    // next unit.
    energyClock_ += std::chrono::minutes(granted * kMinutesPerUnit);
    write_stored_time(energyClock_);
  }
  charge.commit();
  stop = currentEnergy >= kEnergyCap;
  set_object_active(timer, !stop);
}

void EnergyManager::UpdateEnergy() {
  currentEnergy = store().get_int(kTotalEnergy, 0);
  // The count on screen is one below the stored count (negative once spent below nothing).
  const int shown = eng::saturating_sub(currentEnergy, 1);
  if (eng::Text* text = energyText.get()) text->text = std::to_string(shown) + "/10";
  // A stored 7 reads 6/10 and lights six icons; a stored 0 reads -1/10 and lights none. The upper
  // limit keeps the index inside the icon list.
  const int lit = std::clamp(shown, 0, static_cast<int>(Energy.size()));
  for (int i = 0; i < lit; ++i) {
    if (eng::Image* image = Energy[static_cast<std::size_t>(i)].get()) image->object().set_active(true);
  }
  if (started_ && stop && currentEnergy < kEnergyCap) {
    // Energy was spent from full while the panel is up: the next unit's ten minutes start now.
    energyClock_ = world().clock().now();
    write_stored_time(energyClock_);
    // Must be cleared before run_countdown(), because display() ends as soon as it finds stop set.
    stop = false;
    set_object_active(timer, true);
    run_countdown(kSecondsPerUnit);
  }
}

void EnergyManager::CalculateProgress() {
  const int unlocked = store().get_int(kUnlockedLevels, 0);
  const StoryTable* story = story_table(world());
  // A missing or empty story table falls back to the default, which also keeps the division below
  // from dividing by zero. 5 unlocked of 20 gives 0.25 and "25%".
  const int levels = story && story->level_count() > 0 ? story->level_count() : kDefaultStoryLevels;
  const float done = static_cast<float>(unlocked) / static_cast<float>(levels);
  if (eng::Image* fill = progressFillImage.get()) fill->set_fill_amount(done);
  if (eng::Text* text = progressText.get()) text->text = std::to_string(eng::round_to_int(done * 100.0f)) + "%";
}

void EnergyManager::update() {
  if (stop || !started_) return;
  differenceSeconds -= time().delta_time;
  // Borrows whole minutes for a frame that ran past zero: 3 minutes and -0.5 seconds become 2
  // minutes and 59.5 seconds.
  while (differenceSeconds < 0.0f && modedTime >= 1.0f) {
    modedTime -= 1.0f;
    differenceSeconds += 60.0f;
  }
  if (modedTime < 1.0f && differenceSeconds <= 0.0f) {
    // The time by which the frame overran is taken off the next unit: 0.1 seconds left and a 0.3
    // second frame start it at 599.8 seconds.
    grant_countdown_unit(-differenceSeconds);
    if (stop) return;
  }
  // Shown rounded up, so the display reads 10:00 as a unit starts and 0:00 as it is granted.
  const int left = static_cast<int>(std::ceil(modedTime * 60.0f + differenceSeconds - 1e-4f));
  minutes = static_cast<float>(left / 60);
  seconds = static_cast<float>(left % 60);
}

void EnergyManager::application_quit() { write_stored_time(world().clock().now()); }

void EnergyManager::application_pause(bool paused) {
  if (paused) {
    application_quit();
    return;
  }
  if (started_) catch_up_with_clock();
}

void EnergyManager::catch_up_with_clock() {
  // At the cap nothing is counting; spending restarts the countdown (UpdateEnergy).
  if (stop) return;
  const eng::DateTime now = world().clock().now();
  // A clock set back past the unit's start: the unit's ten minutes start again now.
  if (now < energyClock_) energyClock_ = now;
  const auto unit = std::chrono::seconds(kSecondsPerUnit);
  eng::Store& saved = store();
  eng::StoreGroup charge(saved);
  // A unit begun 23 minutes ago with a count of 5 grants two, leaving a count of 7, a clock 3
  // minutes old and 420 seconds to run.
  while (now - energyClock_ >= unit && saved.get_int(kTotalEnergy, 0) < kEnergyCap) {
    saved.set_int(kTotalEnergy, saved.get_int(kTotalEnergy, 0) + 1);
    energyClock_ += unit;
  }
  // Going away wrote the clock as at quit; back, it names the running unit's start again.
  write_stored_time(energyClock_);
  charge.commit();
  UpdateEnergy();
  if (currentEnergy >= kEnergyCap) {
    stop_at_cap();
    return;
  }
  run_countdown(Seconds(energyClock_ + unit - now).count());
}

// Text that does not parse, empty text included, is replaced by the present in the store, so the
// next read succeeds.
eng::DateTime EnergyManager::read_stored_time() {
  const std::string text = store().get_string(kSysString);
  if (auto time = parse_binary_date_text(text)) return *time;
  log().error("Energy clock unreadable, counting from now: \"" + text + "\"");
  const eng::DateTime now = world().clock().now();
  write_stored_time(now);
  return now;
}

void EnergyManager::write_stored_time(eng::DateTime time) { store().set_string(kSysString, binary_date_text(time)); }

void EnergyManager::set_countdown(double seconds_left) {
  const double left = std::clamp(seconds_left, 0.0, static_cast<double>(kSecondsPerUnit));
  modedTime = static_cast<float>(std::floor(left / 60.0));
  differenceSeconds = static_cast<float>(left - modedTime * 60.0);
  // Rounded up as in update(); the small allowance keeps a rounding error from adding a second.
  // 270.5 seconds left reads 4:31.
  const int shown = static_cast<int>(std::ceil(left - 1e-4));
  minutes = static_cast<float>(shown / 60);
  seconds = static_cast<float>(shown % 60);
}

void EnergyManager::run_countdown(double seconds_left) {
  set_countdown(seconds_left);
  // If stop was set and cleared again within one wait of display(), the old routine would carry on
  // beside the new one.
  if (display_ != 0) stop_routine(display_);
  display_ = start_routine(display());
}

void EnergyManager::grant_countdown_unit(double overshoot_seconds) {
  eng::Store& saved = store();
  // The stored count may have reached the cap by other means during the countdown; then nothing is
  // added and the countdown just stops.
  if (saved.get_int(kTotalEnergy, 0) < kEnergyCap) {
    eng::StoreGroup charge(saved);
    saved.set_int(kTotalEnergy, saved.get_int(kTotalEnergy, 0) + 1);
    energyClock_ += std::chrono::seconds(kSecondsPerUnit);
    write_stored_time(energyClock_);
    charge.commit();
  }
  currentEnergy = saved.get_int(kTotalEnergy, 0);
  UpdateEnergy();
  if (currentEnergy >= kEnergyCap) {
    stop_at_cap();
    return;
  }
  set_countdown(kSecondsPerUnit - overshoot_seconds);
}

void EnergyManager::stop_at_cap() {
  stop = true;
  set_object_active(timer, false);
  energyClock_ = world().clock().now();
  write_stored_time(energyClock_);
}

eng::Routine EnergyManager::display() {
  while (!stop) {
    if (eng::Text* text = timer.get()) {
      // The zero pads seconds that round to a single digit, so 5 reads "05".
      text->text = std::to_string(eng::round_to_int(minutes)) + ":" + (seconds < 9.5f ? "0" : "") +
                   std::to_string(eng::round_to_int(seconds));
    }
    co_await eng::seconds(0.2f);
  }
  // Clears the id so that run_countdown() does not try to stop a routine that has already ended.
  display_ = 0;
}

}  // namespace game
