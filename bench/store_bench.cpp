// Cost of reading and writing progress values: the memory store, and the SQLite store whose reads
// come from its cache and whose writes each commit a WAL transaction. BM_SqliteWriteLatency
// times every single write, as the main thread meets them: median, p99 and max, with WAL
// checkpoints on their own thread (background:1) and, to compare, inside the writes (background:0).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include <cstdlib>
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

// Each write is one committed WAL transaction (synchronous=NORMAL: no fsync per commit).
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

// Each write timed on its own, as a frame would see it. The game writes small integers to a few
// dozen keys; the WAL grows by a page or two per commit, so a checkpoint falls due every few
// hundred writes.
void BM_SqliteWriteLatency(benchmark::State& state) {
  const auto keys = make_keys();
  BenchDir dir;
  eng::Log log;
  eng::SqliteStoreOptions options;
  options.background_checkpoints = state.range(0) != 0;
  eng::SqliteStore store(dir.path(), log, options);
  if (!store.is_persistent()) state.SkipWithError("no save file");
  fill(store, keys);
  std::vector<double> micros;
  micros.reserve(static_cast<std::size_t>(state.max_iterations));
  int i = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    store.set_int(keys[i % 64], i);
    const auto end = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    ++i;
  }
  std::sort(micros.begin(), micros.end());
  auto at = [&](double fraction) { return micros[static_cast<std::size_t>(fraction * (micros.size() - 1))]; };
  state.counters["median_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = micros.back();
}
BENCHMARK(BM_SqliteWriteLatency)
    ->ArgName("background")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(20000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
