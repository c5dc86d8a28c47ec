// Cost of reading and writing progress values: the memory store, and the SQLite store whose reads
// come from its cache and whose writes are committed to a WAL on a writer thread.
// BM_SqliteWriteLatency times every single write, as the main thread meets them.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/store/memory_store.h"
#include "engine/store/sqlite_store.h"

namespace {

constexpr int kKeyCount = 1000;

std::vector<std::string> make_keys() {
  std::vector<std::string> keys;
  for (int i = 0; i < kKeyCount; ++i) {
    std::string key = "level_";
    key += std::to_string(i);
    key += "_best_score";
    keys.push_back(std::move(key));
  }
  return keys;
}

// A save directory under the system temp folder, removed at the end of the benchmark.
class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvalent-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~BenchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The calling thread's CPU time; the OS does not count the moments it runs another thread.
double thread_cpu_micros() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

void fill(eng::Store& store, const std::vector<std::string>& keys) {
  for (int i = 0; i < kKeyCount; ++i) store.set_int(keys[i], i);
}

void get_int_loop(benchmark::State& state, const eng::Store& store, const std::vector<std::string>& keys) {
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.get_int(keys[i]));
    i = (i + 1) % kKeyCount;
  }
}

void set_int_loop(benchmark::State& state, eng::Store& store, const std::vector<std::string>& keys) {
  int i = 0;
  for (auto _ : state) {
    store.set_int(keys[i], i);
    i = (i + 1) % kKeyCount;
  }
}

void BM_MemoryGetInt(benchmark::State& state) {
  const auto keys = make_keys();
  eng::MemoryStore store;
  fill(store, keys);
  get_int_loop(state, store, keys);
}
BENCHMARK(BM_MemoryGetInt);

void BM_MemorySetInt(benchmark::State& state) {
  const auto keys = make_keys();
  eng::MemoryStore store;
  fill(store, keys);
  set_int_loop(state, store, keys);
}
BENCHMARK(BM_MemorySetInt);

void BM_SqliteGetInt(benchmark::State& state) {
  const auto keys = make_keys();
  BenchDir dir;
  eng::Log log;
  eng::SqliteStore store(dir.path(), log);
  if (!store.is_persistent()) state.SkipWithError("no save file");
  fill(store, keys);
  get_int_loop(state, store, keys);
}
BENCHMARK(BM_SqliteGetInt);

// Writes as fast as the main thread can make them; the writer thread commits them behind.
void BM_SqliteSetInt(benchmark::State& state) {
  const auto keys = make_keys();
  BenchDir dir;
  eng::Log log;
  eng::SqliteStore store(dir.path(), log);
  if (!store.is_persistent()) state.SkipWithError("no save file");
  fill(store, keys);
  set_int_loop(state, store, keys);
}
BENCHMARK(BM_SqliteSetInt);

// Each write timed on its own, as a frame would see it: median, p99 and max of the wall time
// (which counts the moments the OS gives the core to another thread) and max of the main
// thread's own CPU time (which does not). blocked_writes counts the writes during which the
// main thread waited (a voluntary context switch: a lock, the disk), preempted_writes those
// during which the OS gave its core to another thread. The game writes small integers to a few
// dozen keys.
void time_each_write(benchmark::State& state, eng::Store& store, const std::vector<std::string>& keys) {
  std::vector<double> micros;
  std::vector<double> cpu_micros;
  micros.reserve(static_cast<std::size_t>(state.max_iterations));
  cpu_micros.reserve(static_cast<std::size_t>(state.max_iterations));
  int i = 0;
  long blocked = 0;
  long preempted = 0;
  for (auto _ : state) {
    rusage before{};
    getrusage(RUSAGE_THREAD, &before);
    const double cpu_start = thread_cpu_micros();
    const auto start = std::chrono::steady_clock::now();
    store.set_int(keys[i % 64], i);
    const auto end = std::chrono::steady_clock::now();
    cpu_micros.push_back(thread_cpu_micros() - cpu_start);
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    rusage after{};
    getrusage(RUSAGE_THREAD, &after);
    blocked += after.ru_nvcsw != before.ru_nvcsw ? 1 : 0;
    preempted += after.ru_nivcsw != before.ru_nivcsw ? 1 : 0;
    ++i;
  }
  const auto flush_start = std::chrono::steady_clock::now();
  if (!store.flush()) state.SkipWithError("a write was not saved");
  const auto flush_end = std::chrono::steady_clock::now();
  std::sort(micros.begin(), micros.end());
  std::sort(cpu_micros.begin(), cpu_micros.end());
  auto at = [&](double fraction) { return micros[static_cast<std::size_t>(fraction * (micros.size() - 1))]; };
  state.counters["median_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = micros.back();
  state.counters["cpu_max_us"] = cpu_micros.back();
  state.counters["flush_us"] = std::chrono::duration<double, std::micro>(flush_end - flush_start).count();
  state.counters["blocked_writes"] = static_cast<double>(blocked);
  state.counters["preempted_writes"] = static_cast<double>(preempted);
}

// The SQLite store:
//   writer:1  the game's store: the write hands the value to the writer thread, which commits
//             (and coalesces what comes meanwhile); WAL checkpoints on their own thread.
//   writer:0  each write commits its own WAL transaction on the main thread; checkpoints on
//             their own thread (a checkpoint falls due every few hundred writes).
// flush_us is the wait at the end for the writer to commit everything: what a calm moment
// (scene change, pause, quit) costs after a burst of writes.
void BM_SqliteWriteLatency(benchmark::State& state) {
  const auto keys = make_keys();
  BenchDir dir;
  eng::Log log;
  eng::SqliteStoreOptions options;
  options.background_writes = state.range(0) != 0;
  eng::SqliteStore store(dir.path(), log, options);
  if (!store.is_persistent()) state.SkipWithError("no save file");
  fill(store, keys);
  store.flush();
  store.wait_for_checkpoint();
  time_each_write(state, store, keys);
}
// The game's configuration first: bench/game_bench.sh reports the first one.
BENCHMARK(BM_SqliteWriteLatency)->ArgName("writer")->Arg(1)->Arg(0)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// The same writes to memory alone: the floor that the machine's scheduling sets for the max.
void BM_MemoryWriteLatency(benchmark::State& state) {
  const auto keys = make_keys();
  eng::MemoryStore store;
  fill(store, keys);
  time_each_write(state, store, keys);
}
BENCHMARK(BM_MemoryWriteLatency)->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
