#pragma once
// The energy panel: the energy count out of ten with its icons, the countdown to the next unit
// and the story completion. Energy comes back one unit per ten minutes of real time, counted from
// the stored energy clock "sysString": caught up when the panel starts, and by the countdown
// while the panel is on screen, up to the cap.
//
// The stored count E shows as E - 1 out of 10: a fresh install's 10 reads 9/10 and the cap 11
// reads 10/10. The clock always names the moment from which the next unit's ten minutes run:
// every grant moves it on by the ten minutes it used, and reaching the cap moves it to the
// present, so time spent full is not banked and no minute is ever granted twice.

#include <chrono>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/time/clock.h"
#include "engine/ui/widgets.h"

namespace game {

class EnergyManager : public eng::Script<EnergyManager> {
 public:
  static constexpr std::string_view kClassName = "EnergyManager";
  static void bind_operations(eng::OperationTable& ops);

  static constexpr std::int32_t kFirstRunEnergy = 10;
  // The catch-up and the countdown stop here; shown as 10/10.
  static constexpr std::int32_t kEnergyCap = 11;
  static constexpr int kMinutesPerUnit = 10;
  static constexpr int kSecondsPerUnit = kMinutesPerUnit * 60;

  // The energy panel last started.
  static inline eng::Handle<EnergyManager> instance;

  eng::Handle<eng::Text> timer;
  eng::Handle<eng::Text> energyText;
  eng::Handle<eng::Text> progressText;
  eng::Handle<eng::Image> progressFillImage;
  eng::DateTime currentDate{};
  eng::DateTime::duration difference{};
  std::int32_t currentEnergy = 0;
  std::int32_t differenceTime = 0;  // whole minutes of clock time not yet turned into energy
  std::vector<eng::Handle<eng::Image>> Energy;
  float minutes = 0.0f;            // countdown shown: minutes
  float seconds = 0.0f;            // countdown shown: seconds, 0 to 59
  bool stop = false;               // true while the count is at the cap: no countdown
  float modedTime = 0.0f;          // countdown: whole minutes left
  float differenceSeconds = 0.0f;  // countdown: seconds left within the minute

  void start() override;
  void update() override;
  void application_quit() override;
  // Going to the background is where a phone may end the app without a quit: the clock is
  // written as at quit. Coming back, the energy and the countdown are caught up with the wall
  // clock at once (no frames ran while away, or only a tenth of a second of each long one).
  void application_pause(bool paused) override;

  // Turns the elapsed minutes into energy up to the cap and decides whether the countdown runs.
  void CheckEnergy();
  // Rereads the count and refreshes the count text and icons.
  void UpdateEnergy();
  // Refreshes the completion bar and percentage from the cleared-level count.
  void CalculateProgress();

 private:
  // The stored energy clock; unreadable text counts as now.
  eng::DateTime read_stored_time();
  void write_stored_time(eng::DateTime time);
  // Starts the countdown with this many seconds left to the next unit.
  void run_countdown(double seconds_left);
  void set_countdown(double seconds_left);
  void grant_countdown_unit(double overshoot_seconds);
  void stop_at_cap();
  // Grants the units the wall clock says came due since the running unit started, up to the
  // cap, and restarts the countdown from what is left of the unit.
  void catch_up_with_clock();
  eng::Routine display();

  eng::DateTime energyClock_{};
  bool started_ = false;
  eng::RoutineId display_ = 0;
};

}  // namespace game
