#pragma once
// An exclusive claim on a save, held for as long as this object lives, so that a second copy of
// the game on the same save never writes over the first one's changes from its stale memory.
// The lock is the kernel's (flock on "<save>.lock"): it goes with the process, however it ends.

#include <filesystem>
#include <string>

namespace eng {

class SaveLock {
 public:
  enum class State {
    held,         // this process alone uses the save
    in_use,       // another process holds it
    unavailable,  // no lock could be made (a read-only folder): nobody can write there either
  };

  explicit SaveLock(const std::filesystem::path& lock_path);
  ~SaveLock();
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;

  State state() const { return state_; }
  // Why the lock is unavailable, for the log.
  const std::string& problem() const { return problem_; }

 private:
  int fd_ = -1;
  State state_ = State::unavailable;
  std::string problem_;
};

}  // namespace eng
