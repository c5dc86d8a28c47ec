#pragma once
// What the player is told about the saved progress: at start-up when the save could not be used
// as it is, and when saving stops during the run.

#include <optional>
#include <string>

#include "engine/store/sqlite_store.h"

namespace app {

// The notice for how the store opened, or nothing when all is well.
std::optional<std::string> start_up_save_notice(const eng::SqliteStore& store);
// The notice for a write that could not be saved, with its cause.
std::string saving_stopped_notice(const std::string& cause);

}  // namespace app
