/*
 * Words the save store's state for the player: at start-up a reason for not saving comes first,
 * then a save moved aside, else nothing, while a failure during the run gets its own sentence
 * built around the cause.
 */
#include "save_notices.h"

namespace app {

std::optional<std::string> start_up_save_notice(const eng::SqliteStore& store) {
  const std::string& cause = store.not_saving_cause();
  switch (store.not_saving_reason()) {
    case eng::NotSavingReason::in_use:
      return "Korvalent is already running with this save. This copy will not save progress.";
    case eng::NotSavingReason::newer_version:
      return "Your progress was saved by a newer version of Korvalent. Update the game to continue it; "
             "this version will not save.";
    case eng::NotSavingReason::unreadable:
      return "Your saved progress cannot be read now (" + cause +
             "). It was left untouched; progress will not be saved this run.";
    case eng::NotSavingReason::unwritable:
      return "Progress cannot be saved now: " + cause + ". What you do this run will be lost when the game closes.";
    case eng::NotSavingReason::none: break;
  }
  // Every listed reason but none has returned by now, so a moved-aside save is reported only when
  // no reason for not saving was given.
  if (auto moved = store.moved_aside_path()) {
    return "Your saved progress could not be read. It was kept as " + *moved + " and the game starts afresh.";
  }
  return std::nullopt;
}

std::string saving_stopped_notice(const std::string& cause) {
  return "Saving has stopped: " + cause + ". Progress from now on will be lost when the game closes.";
}

}  // namespace app
