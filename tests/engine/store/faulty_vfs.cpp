/*
 * Puts a thin layer between SQLite and its default VFS: opening a file through it wraps the real
 * file, and calls to read, write or map shared memory then either return an armed error code or go
 * on to the real file. The FaultyVfs methods only change one process-wide record of faults, which
 * the wrapped calls consult as SQLite makes them, perhaps on another thread, so both sides take
 * g_mutex. A connection can ask for the VFS by name only once it is registered, which constructing
 * a FaultyVfs does.
 */
#include "faulty_vfs.h"

#include <sqlite3.h>

#include <csignal>
#include <cstring>
#include <mutex>

namespace eng::test {
namespace {

// Index 0 is the main database file and 1 its WAL, the same numbers as FaultyFile::target.
// SQLITE_OK means no fault is armed, and a kill_target of -1 matches no file.
struct Faults {
  int write_code[2] = {SQLITE_OK, SQLITE_OK};
  int write_count[2] = {0, 0};
  int read_code = SQLITE_OK;
  int shm_code = SQLITE_OK;
  int failed_writes = 0;
  int kill_target = -1;
  int kill_countdown = 0;
};

std::mutex g_mutex;
Faults g_faults;
sqlite3_vfs g_vfs;
sqlite3_vfs* g_real = nullptr;

// SQLite allocates szOsFile bytes per open file: this struct takes the front and the real VFS's
// file object follows it, hence this + 1. base must stay first, because SQLite's sqlite3_file
// pointer is cast to FaultyFile.
struct FaultyFile {
  sqlite3_file base;
  sqlite3_io_methods methods;
  int target;  // -1: not a target (journal, temp files)
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

FaultyFile* as_faulty(sqlite3_file* file) { return reinterpret_cast<FaultyFile*>(file); }

// Runs before the real write, so a killed or failed write leaves nothing in the file. A count of 1
// fails one write and drops to 0, which lets later ones through; -1 is neither 0 nor above it, so
// it is not used up and writes fail until the fault is changed or cleared.
int take_write_fault(int target) {
  std::lock_guard lock(g_mutex);
  if (target >= 0 && target == g_faults.kill_target && --g_faults.kill_countdown == 0) raise(SIGKILL);
  if (target < 0 || g_faults.write_code[target] == SQLITE_OK || g_faults.write_count[target] == 0) return SQLITE_OK;
  if (g_faults.write_count[target] > 0) --g_faults.write_count[target];
  ++g_faults.failed_writes;
  return g_faults.write_code[target];
}

int faulty_close(sqlite3_file* file) {
  sqlite3_file* real = as_faulty(file)->real();
  const int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
  return rc;
}
// Only the main database file meets the read fault; WAL and journal reads pass. The code is copied
// under the lock, which is released before the real read starts.
int faulty_read(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
  FaultyFile* f = as_faulty(file);
  int code = SQLITE_OK;
  {
    std::lock_guard lock(g_mutex);
    if (f->target == 0) code = g_faults.read_code;
  }
  if (code != SQLITE_OK) return code;
  return f->real()->pMethods->xRead(f->real(), out, amount, offset);
}
int faulty_write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
  FaultyFile* f = as_faulty(file);
  if (const int code = take_write_fault(f->target); code != SQLITE_OK) return code;
  return f->real()->pMethods->xWrite(f->real(), data, amount, offset);
}
int faulty_truncate(sqlite3_file* file, sqlite3_int64 size) {
  return as_faulty(file)->real()->pMethods->xTruncate(as_faulty(file)->real(), size);
}
int faulty_sync(sqlite3_file* file, int flags) {
  return as_faulty(file)->real()->pMethods->xSync(as_faulty(file)->real(), flags);
}
int faulty_file_size(sqlite3_file* file, sqlite3_int64* size) {
  return as_faulty(file)->real()->pMethods->xFileSize(as_faulty(file)->real(), size);
}
int faulty_lock(sqlite3_file* file, int level) {
  return as_faulty(file)->real()->pMethods->xLock(as_faulty(file)->real(), level);
}
int faulty_unlock(sqlite3_file* file, int level) {
  return as_faulty(file)->real()->pMethods->xUnlock(as_faulty(file)->real(), level);
}
int faulty_check_reserved(sqlite3_file* file, int* out) {
  return as_faulty(file)->real()->pMethods->xCheckReservedLock(as_faulty(file)->real(), out);
}
int faulty_file_control(sqlite3_file* file, int op, void* arg) {
  return as_faulty(file)->real()->pMethods->xFileControl(as_faulty(file)->real(), op, arg);
}
int faulty_sector_size(sqlite3_file* file) {
  return as_faulty(file)->real()->pMethods->xSectorSize(as_faulty(file)->real());
}
int faulty_device(sqlite3_file* file) {
  return as_faulty(file)->real()->pMethods->xDeviceCharacteristics(as_faulty(file)->real());
}
int faulty_shm_map(sqlite3_file* file, int page, int page_size, int extend, void volatile** out) {
  int code = SQLITE_OK;
  {
    std::lock_guard lock(g_mutex);
    code = g_faults.shm_code;
  }
  if (code != SQLITE_OK) return code;
  return as_faulty(file)->real()->pMethods->xShmMap(as_faulty(file)->real(), page, page_size, extend, out);
}
int faulty_shm_lock(sqlite3_file* file, int offset, int n, int flags) {
  return as_faulty(file)->real()->pMethods->xShmLock(as_faulty(file)->real(), offset, n, flags);
}
void faulty_shm_barrier(sqlite3_file* file) { as_faulty(file)->real()->pMethods->xShmBarrier(as_faulty(file)->real()); }
int faulty_shm_unmap(sqlite3_file* file, int delete_flag) {
  return as_faulty(file)->real()->pMethods->xShmUnmap(as_faulty(file)->real(), delete_flag);
}
int faulty_fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
  // No memory-mapped reads: every read goes through faulty_read.
  (void)file;
  (void)offset;
  (void)amount;
  *out = nullptr;
  // Success with a null pointer tells SQLite that no mapping is available, and it falls back to
  // xRead.
  return SQLITE_OK;
}
int faulty_unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

// file is a raw block sized by szOsFile, so the wrapper's part is zeroed before use, and the real
// VFS opens its own file in the space behind it.
int faulty_open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags) {
  FaultyFile* f = as_faulty(file);
  std::memset(f, 0, sizeof(FaultyFile));
  const int rc = g_real->xOpen(g_real, name, f->real(), flags, out_flags);
  if (rc != SQLITE_OK || f->real()->pMethods == nullptr) {
    // SQLite calls xClose only if pMethods is set. Null here means it will not, so a real file
    // that did get methods is closed on the next line.
    file->pMethods = nullptr;
    if (f->real()->pMethods) f->real()->pMethods->xClose(f->real());
    return rc;
  }
  f->target = (flags & SQLITE_OPEN_MAIN_DB) ? 0 : (flags & SQLITE_OPEN_WAL) ? 1 : -1;
  const sqlite3_io_methods* real = f->real()->pMethods;
  // The version is capped at 3 because the table ends with the version 3 methods. A lower real
  // version is kept, so SQLite does not call methods the real file lacks.
  f->methods = sqlite3_io_methods{real->iVersion < 3 ? real->iVersion : 3,
                                  faulty_close,
                                  faulty_read,
                                  faulty_write,
                                  faulty_truncate,
                                  faulty_sync,
                                  faulty_file_size,
                                  faulty_lock,
                                  faulty_unlock,
                                  faulty_check_reserved,
                                  faulty_file_control,
                                  faulty_sector_size,
                                  faulty_device,
                                  faulty_shm_map,
                                  faulty_shm_lock,
                                  faulty_shm_barrier,
                                  faulty_shm_unmap,
                                  faulty_fetch,
                                  faulty_unfetch};
  // The table lives inside the file's own block, so it stays valid as long as SQLite holds the
  // file.
  file->pMethods = &f->methods;
  return SQLITE_OK;
}

void register_once() {
  static std::once_flag once;
  std::call_once(once, [] {
    g_real = sqlite3_vfs_find(nullptr);
    // Copying the default VFS keeps its path, time and delete functions along with the pAppData
    // they may rely on; only the fields set below differ.
    g_vfs = *g_real;
    g_vfs.zName = FaultyVfs::kName;
    g_vfs.szOsFile = static_cast<int>(sizeof(FaultyFile)) + g_real->szOsFile;
    g_vfs.xOpen = faulty_open;
    g_vfs.pNext = nullptr;
    // The 0 keeps the default VFS as it was: only connections that name this one meet the faults.
    sqlite3_vfs_register(&g_vfs, 0);
  });
}

}  // namespace

FaultyVfs::FaultyVfs() {
  register_once();
  clear();
}

// The VFS stays registered; only the faults go, so the next test does not inherit them.
FaultyVfs::~FaultyVfs() { clear(); }

void FaultyVfs::fail_writes(FaultTarget target, int result_code, int count) {
  std::lock_guard lock(g_mutex);
  const int i = target == FaultTarget::database ? 0 : 1;
  g_faults.write_code[i] = result_code;
  g_faults.write_count[i] = count;
}

// An nth of 1 kills at the very next write to target. Arming again replaces the earlier target and
// countdown.
void FaultyVfs::kill_at_write(FaultTarget target, int nth) {
  std::lock_guard lock(g_mutex);
  g_faults.kill_target = target == FaultTarget::database ? 0 : 1;
  g_faults.kill_countdown = nth;
}

void FaultyVfs::fail_reads(int result_code) {
  std::lock_guard lock(g_mutex);
  g_faults.read_code = result_code;
}

void FaultyVfs::fail_shared_memory(int result_code) {
  std::lock_guard lock(g_mutex);
  g_faults.shm_code = result_code;
}

// Resets the failed_writes count and a pending kill too, so read the count before clearing.
void FaultyVfs::clear() {
  std::lock_guard lock(g_mutex);
  g_faults = Faults{};
}

int FaultyVfs::failed_writes() const {
  std::lock_guard lock(g_mutex);
  return g_faults.failed_writes;
}

}  // namespace eng::test
