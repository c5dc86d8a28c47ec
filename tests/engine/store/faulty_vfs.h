#pragma once
// A SQLite VFS that passes everything to the default one but fails chosen calls, so tests can
// meet I/O errors, full disks and missing shared memory without breaking a real disk.

#include <string>

namespace eng::test {

// Which file of a database a fault hits.
enum class FaultTarget { database, wal };

class FaultyVfs {
 public:
  static constexpr const char* kName = "faulty";

  // Registers the VFS (once per process) and clears every fault.
  FaultyVfs();
  ~FaultyVfs();
  FaultyVfs(const FaultyVfs&) = delete;
  FaultyVfs& operator=(const FaultyVfs&) = delete;

  // The next count writes to target fail with result_code; count -1 fails them all.
  void fail_writes(FaultTarget target, int result_code, int count = -1);
  // The process kills itself (SIGKILL) at the nth write to target from now, before it lands.
  void kill_at_write(FaultTarget target, int nth);
  // Reads of the database file fail with result_code.
  void fail_reads(int result_code);
  // Mapping the shared-memory index fails with result_code, as when no "-shm" can be made.
  void fail_shared_memory(int result_code);
  void clear();
  // Writes that were failed so far.
  int failed_writes() const;
};

}  // namespace eng::test
