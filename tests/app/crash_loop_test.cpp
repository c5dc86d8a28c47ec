// The crash loop: a scripted session through the real executable that buys medikits and grenades,
// clears levels, claims daily rewards and spends energy, killed with SIGKILL at a random moment.
// After each kill the save must pass SQLite's integrity check, hold every change the game had
// reported kept, hold no group of related keys in part, and start normally (no notice, nothing
// moved aside).
//
// The store commits on a writer thread, so a kill may lose the changes of the last moment, the
// ones not committed yet. A change is reported kept once a purchase that spent cash came after
// it (spending waits for its commit, and everything before it joins that commit) or once the
// console's flush, sent after some actions, answered.
//
// Each session is a list of actions the harness knows the effect of. The file after the kill
// must equal the state after some prefix of the actions that includes every one reported kept:
// a shorter prefix is a lost change, a state no prefix gives is a half-written group.
//
// The trials are split over a few shards that ctest runs side by side, each with its own save
// folder and its own random sequence drawn from the run's seed and the shard's number.
// KORVALENT_CRASH_TRIALS sets the number of trials over all shards (scripts/crash_loop.sh passes
// its argument); KORVALENT_CRASH_SEED repeats a run, or with --gtest_filter='*CrashLoop.*/N' the
// one shard N that failed.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "content/data/game_config.h"
#include "process.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The keys the session changes, as the harness models them.
struct Progress {
  int cash = 0;
  int medikits = 0;
  int grenades = 0;
  int unlocked = 0;
  int current = 0;
  int daily_day = 0;
  int energy = 0;
  bool operator==(const Progress&) const = default;
};

std::string describe(const Progress& p) {
  return "cash " + std::to_string(p.cash) + ", medikits " + std::to_string(p.medikits) + ", grenades " +
         std::to_string(p.grenades) + ", unlocked " + std::to_string(p.unlocked) + ", current " +
         std::to_string(p.current) + ", day " + std::to_string(p.daily_day) + ", energy " + std::to_string(p.energy);
}

struct Tables {
  std::vector<int> bonuses;  // by story level, from 1
  std::vector<int> daily;    // by day, from 1
};

Tables load_tables() {
  const fs::path assets = content::default_assets_dir();
  Tables tables;
  std::ifstream story_file(assets / "story.json");
  const nlohmann::json story = nlohmann::json::parse(story_file);
  for (const auto& level : story.at("levels")) tables.bonuses.push_back(level.at("bonus"));
  std::ifstream frontend_file(assets / "frontend.json");
  const nlohmann::json frontend = nlohmann::json::parse(frontend_file);
  for (const auto& day : frontend.at("daily_rewards").at("days")) tables.daily.push_back(day.at("amount"));
  return tables;
}

enum class Kind { medikit, grenade, clear, claim, energy };

struct Action {
  Kind kind;
  int level = 0;  // clear: the level cleared
  std::vector<std::string> commands;
  bool flush_after = false;  // the console's flush follows the action
};

Progress apply(Progress p, const Action& a, const Tables& t) {
  switch (a.kind) {
    case Kind::medikit:
      if (p.cash >= 1500) p.cash -= 1500, p.medikits += 1;
      break;
    case Kind::grenade:
      if (p.cash >= 2500) p.cash -= 2500, p.grenades += 1;
      break;
    case Kind::clear:
      p.current = a.level;  // written on its own before the clear menu opens
      break;
    case Kind::claim:
      p.daily_day = p.daily_day % static_cast<int>(t.daily.size()) + 1;
      p.cash += t.daily[static_cast<std::size_t>(p.daily_day - 1)];
      break;
    case Kind::energy: p.energy -= 1; break;
  }
  return p;
}

// The clear menu's own step, after its CurrentLevel write.
Progress apply_clear_menu(Progress p, int level, const Tables& t) {
  if (p.unlocked < p.current) p.unlocked += 1;
  p.cash += t.bonuses[static_cast<std::size_t>(level - 1)];
  return p;
}

std::optional<int> read_int(sqlite3* db, const char* key) {
  sqlite3_stmt* statement = nullptr;
  std::optional<int> value;
  if (sqlite3_prepare_v2(db, "SELECT value FROM progress WHERE key = ?1", -1, &statement, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(statement, 1, key, -1, SQLITE_STATIC);
    if (sqlite3_step(statement) == SQLITE_ROW) value = sqlite3_column_int(statement, 0);
  }
  sqlite3_finalize(statement);
  return value;
}

std::optional<std::string> read_text(sqlite3* db, const char* key) {
  sqlite3_stmt* statement = nullptr;
  std::optional<std::string> value;
  if (sqlite3_prepare_v2(db, "SELECT value FROM progress WHERE key = ?1", -1, &statement, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(statement, 1, key, -1, SQLITE_STATIC);
    if (sqlite3_step(statement) == SQLITE_ROW) {
      value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
  }
  sqlite3_finalize(statement);
  return value;
}

struct FileState {
  bool healthy = false;  // opened and passed the integrity check
  std::string problem;
  Progress progress;
  std::optional<long long> claimed_at;
};

FileState read_file_state(const fs::path& file) {
  FileState state;
  sqlite3* db = nullptr;
  // Read-write, as the game opens it, so a WAL left by the kill is recovered.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    state.problem = std::string("cannot open: ") + sqlite3_errmsg(db);
    sqlite3_close(db);
    return state;
  }
  sqlite3_stmt* check = nullptr;
  std::string result = "<no result>";
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
      sqlite3_step(check) == SQLITE_ROW) {
    result = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
  } else {
    result = sqlite3_errmsg(db);
  }
  sqlite3_finalize(check);
  if (result != "ok") {
    state.problem = "integrity check: " + result;
    sqlite3_close(db);
    return state;
  }
  state.healthy = true;
  Progress& p = state.progress;
  p.cash = read_int(db, "TotalCash").value_or(0);
  p.medikits = read_int(db, "TotalMedikits").value_or(0);
  p.grenades = read_int(db, "TotalGranades").value_or(0);
  p.unlocked = read_int(db, "UnlockedLevels").value_or(0);
  p.current = read_int(db, "CurrentLevel").value_or(0);
  p.daily_day = read_int(db, "RewardCalendar.DailyDay").value_or(0);
  p.energy = read_int(db, "totalenergy").value_or(0);
  if (auto at = read_text(db, "RewardCalendar.DailyClaimedAt")) state.claimed_at = std::stoll(*at);
  sqlite3_close(db);
  return state;
}

int value_of(const std::string& line) {
  const auto at = line.find(" = ");
  return at == std::string::npos ? 0 : std::stoi(line.substr(at + 3));
}

struct Figures {
  int trials = 0;
  int corruptions = 0;
  int lost = 0;
  int half_written = 0;
  int bad_starts = 0;
  int start_up_kills = 0;
  int last_moment_losses = 0;  // kills that lost changes reported done but not yet kept
  std::size_t most_lost = 0;   // the most actions such a kill lost
};

class CrashTrials {
 public:
  CrashTrials(fs::path save_dir, std::seed_seq& seed)
      : save_dir_(std::move(save_dir)), random_(seed), tables_(load_tables()) {}

  void run_trial(Figures& figures, double session_seconds) {
    ++figures.trials;
    const fs::path file = save_dir_ / "progress.db";
    testing_support::LiveProcess game(
        {"--headless", "--console", "--seed", std::to_string(random_() % 1000), "--save-dir", save_dir_.string()});
    // One trial in ten is killed during start-up.
    if (std::uniform_int_distribution<int>(0, 9)(random_) == 0) {
      ++figures.start_up_kills;
      std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 150000)(random_)));
      game.kill_hard();
      check_after_start_up_kill(file, figures);
      return;
    }
    game.send("frames 2");
    game.send("text NoticeText");
    const std::string notice =
        game.wait_for_line_starting(std::vector<std::string>{"NoticeText", "error: no active label"}, 30.0);
    if (notice != "error: no active label named 'NoticeText'") {
      ++figures.bad_starts;
      ADD_FAILURE() << "trial " << figures.trials << ": the game did not start normally (" << notice << ")";
    }
    for (const auto& entry : fs::directory_iterator(save_dir_)) {
      if (entry.path().filename().string().find(".bad-") != std::string::npos) {
        ++figures.bad_starts;
        ADD_FAILURE() << "trial " << figures.trials << ": a save was moved aside: " << entry.path();
        fs::remove(entry.path());
      }
    }
    for (const char* line : {"let sceneToLoad 1", "open Menus/LevelSelectionMenu", "open Menus/MedikitPanel",
                             "open Menus/GranadePanel", "frames 2"}) {
      game.send(line);
    }
    // What the game shows at the start: the state every action builds on.
    Progress start;
    for (auto [key, field] : std::initializer_list<std::pair<const char*, int Progress::*>>{
             {"TotalCash", &Progress::cash},
             {"TotalMedikits", &Progress::medikits},
             {"TotalGranades", &Progress::grenades},
             {"UnlockedLevels", &Progress::unlocked},
             {"CurrentLevel", &Progress::current},
             {"RewardCalendar.DailyDay", &Progress::daily_day},
             {"totalenergy", &Progress::energy}}) {
      game.send(std::string("get ") + key);
      const std::string line = game.wait_for_line_starting(key, 30.0);
      ASSERT_FALSE(line.empty()) << "no answer to get " << key;
      start.*field = value_of(line);
    }
    game.send("get RewardCalendar.DailyClaimedAt");
    const std::string claimed = game.wait_for_line_starting("RewardCalendar.DailyClaimedAt", 30.0);
    // The start-up's own writes (a fresh save's first-run grants) are the base every allowed
    // state builds on: in the file before the session starts. A kill during start-up is a trial
    // of its own.
    game.send("flush");
    ASSERT_FALSE(game.wait_for_line_starting("flushed", 30.0).empty()) << "the start-up's writes were not saved";
    std::optional<long long> claimed_at;
    if (const auto quote = claimed.find('"'); quote != std::string::npos) {
      claimed_at = std::stoll(claimed.substr(quote + 1));
    }
    // Claims need the clock a day past the last claim, and less than two (the streak).
    const long long now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const long long first_shift = claimed_at ? *claimed_at + 24 * 3600 + 30 - now : 0;

    const std::vector<Action> actions = make_session(start, first_shift);
    send_session(game, actions);
    std::this_thread::sleep_for(
        std::chrono::duration<double>(std::uniform_real_distribution<double>(0.0, session_seconds)(random_)));
    const std::string out = game.kill_and_read_rest();
    std::size_t reported = 0;
    while (reported < actions.size() &&
           out.find("\ndone" + std::to_string(reported) + " absent\n") != std::string::npos) {
      ++reported;
    }
    if (reported == 0 && out.rfind("done0 absent\n", 0) == 0) reported = 1;
    const std::size_t kept = reported_kept(out, start, actions);
    const int failures_before = figures.lost + figures.half_written + figures.corruptions;
    check_after_kill(file, start, actions, reported, kept, figures);
    if (figures.lost + figures.half_written + figures.corruptions != failures_before) {
      std::string kinds;
      static constexpr const char* kNames[] = {"medikit", "grenade", "clear", "claim", "energy"};
      for (const auto& a : actions) kinds += std::string(kNames[static_cast<int>(a.kind)]) + " ";
      ADD_FAILURE() << "start: " << describe(start) << "\nactions: " << kinds << "\noutput:\n" << out;
    }
  }

  // Measures how long a whole session takes when nobody kills it.
  double measure_session() {
    const auto begin = Clock::now();
    testing_support::LiveProcess game(
        {"--headless", "--console", "--save-dir", (save_dir_.parent_path() / "measure").string()});
    game.send("frames 2");
    Progress start{
        .cash = 500, .medikits = 0, .grenades = 0, .unlocked = 0, .current = 0, .daily_day = 0, .energy = 10};
    const auto actions = make_session(start, 0);
    game.send("let sceneToLoad 1");
    game.send("open Menus/LevelSelectionMenu");
    game.send("open Menus/MedikitPanel");
    game.send("open Menus/GranadePanel");
    const auto sent = Clock::now();
    send_session(game, actions);
    const bool finished = game.wait_for_line("done" + std::to_string(actions.size() - 1) + " absent", 60.0);
    const double seconds = std::chrono::duration<double>(Clock::now() - sent).count();
    game.kill_hard();
    fs::remove_all(save_dir_.parent_path() / "measure");
    EXPECT_TRUE(finished);
    (void)begin;
    return seconds;
  }

 private:
  static void send_session(testing_support::LiveProcess& game, const std::vector<Action>& actions) {
    for (std::size_t i = 0; i < actions.size(); ++i) {
      for (const auto& command : actions[i].commands) game.send(command);
      game.send("has done" + std::to_string(i));
      if (actions[i].flush_after) game.send("flush");
    }
  }

  // How many actions the game had reported kept when it was killed, read from its output in
  // order: a purchase that spent is kept with everything before it; so is everything reported
  // done before a "flushed".
  std::size_t reported_kept(const std::string& out, const Progress& start, const std::vector<Action>& actions) const {
    std::vector<bool> spends(actions.size());
    Progress p = start;
    for (std::size_t i = 0; i < actions.size(); ++i) {
      const Progress next = step(p, actions[i]);
      spends[i] = (actions[i].kind == Kind::medikit || actions[i].kind == Kind::grenade) && next != p;
      p = next;
    }
    std::size_t done = 0;
    std::size_t kept = 0;
    std::size_t from = 0;
    while (from < out.size()) {
      std::size_t end = out.find('\n', from);
      if (end == std::string::npos) break;  // a line cut by the kill says nothing
      const std::string line = out.substr(from, end - from);
      from = end + 1;
      if (line == "flushed") kept = done;
      if (line.rfind("done", 0) != 0 || line.size() < 12 || line.substr(line.size() - 7) != " absent") continue;
      const std::size_t index = std::stoul(line.substr(4, line.size() - 11));
      if (index != done || index >= actions.size()) continue;
      done = index + 1;
      if (spends[index]) kept = done;
    }
    return kept;
  }

  std::vector<Action> make_session(const Progress& start, long long first_shift) {
    std::vector<Action> actions;
    int level = 0;
    bool shifted = false;
    Progress p = start;
    for (int i = 0; i < 24; ++i) {
      Action a{static_cast<Kind>(std::uniform_int_distribution<int>(0, 4)(random_)), 0, {}};
      switch (a.kind) {
        case Kind::medikit: a.commands = {"press BuyMedikits1500"}; break;
        case Kind::grenade: a.commands = {"press BuyGranades2500"}; break;
        case Kind::clear:
          // The level after the highest cleared one, so the clear also unlocks (up to the last).
          level = std::min(p.unlocked + 1, static_cast<int>(tables_.bonuses.size()));
          a.level = level;
          a.commands = {"let selectedLevel " + std::to_string(level), "set CurrentLevel " + std::to_string(level),
                        "open Menus/LevelClearMenu", "frames 1"};
          break;
        case Kind::claim: {
          const long long shift = shifted ? 24 * 3600 + 30 : first_shift;
          if (shift > 0) {
            a.commands.push_back("clock +" + std::to_string(shift / 86400) + "d" + std::to_string(shift % 86400) + "s");
          }
          a.commands.push_back("claim daily");
          shifted = true;
          break;
        }
        case Kind::energy:
          a.commands = {"call LevelSelectionListener.SelectEnergy 1", "call LevelSelectionListener.ReduceEnergy"};
          break;
      }
      a.flush_after = std::uniform_int_distribution<int>(0, 3)(random_) == 0;
      p = step(p, a);
      actions.push_back(std::move(a));
    }
    return actions;
  }

  // A whole action: what the file holds once it is done.
  Progress step(Progress p, const Action& a) const {
    p = apply(p, a, tables_);
    if (a.kind == Kind::clear) p = apply_clear_menu(p, a.level, tables_);
    return p;
  }

  void check_after_start_up_kill(const fs::path& file, Figures& figures) {
    if (!fs::exists(file)) return;
    const FileState state = read_file_state(file);
    if (!state.healthy && fs::file_size(file) > 0) {
      ++figures.corruptions;
      ADD_FAILURE() << "trial " << figures.trials << " (killed at start-up): " << state.problem;
    }
  }

  void check_after_kill(const fs::path& file, const Progress& start, const std::vector<Action>& actions,
                        std::size_t reported, std::size_t kept, Figures& figures) {
    const FileState state = read_file_state(file);
    if (!state.healthy) {
      ++figures.corruptions;
      ADD_FAILURE() << "trial " << figures.trials << ": " << state.problem;
      return;
    }
    // Every state a prefix of the session can leave, including the moment between a clear's
    // CurrentLevel write and its menu, which are two saves.
    std::vector<std::pair<std::size_t, Progress>> allowed;
    Progress p = start;
    allowed.emplace_back(0, p);
    for (std::size_t i = 0; i < actions.size(); ++i) {
      p = apply(p, actions[i], tables_);
      if (actions[i].kind == Kind::clear) {
        allowed.emplace_back(i, p);  // CurrentLevel saved, clear menu not yet started
        p = apply_clear_menu(p, actions[i].level, tables_);
      }
      allowed.emplace_back(i + 1, p);
    }
    // An action that changes nothing (a purchase without the cash) gives the same state twice.
    std::optional<std::size_t> longest;
    for (const auto& [done, progress] : allowed) {
      if (progress == state.progress) longest = done;
    }
    if (longest && *longest >= kept) {
      if (*longest < reported) {
        ++figures.last_moment_losses;
        figures.most_lost = std::max(figures.most_lost, reported - *longest);
      }
      return;
    }
    if (longest) {
      ++figures.lost;
      ADD_FAILURE() << "trial " << figures.trials << ": the file holds " << *longest << " actions, the game reported "
                    << kept << " kept (" << reported << " done): " << describe(state.progress);
      return;
    }
    ++figures.half_written;
    std::string expected;
    for (const auto& [done, progress] : allowed) {
      if (done >= kept) expected += "\n  after " + std::to_string(done) + ": " + describe(progress);
    }
    ADD_FAILURE() << "trial " << figures.trials << ": the file holds " << describe(state.progress)
                  << ", which no prefix of the session gives (reported " << kept << " kept)" << expected;
  }

  fs::path save_dir_;
  std::mt19937 random_;
  Tables tables_;
};

int env_int(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::atoi(text) : fallback;
}

constexpr int kShards = 6;

class CrashLoop : public ::testing::TestWithParam<int> {};

TEST_P(CrashLoop, KillsAtRandomMomentsNeverCorruptLoseOrHalfWriteTheSave) {
  const int shard = GetParam();
  const int all_trials = env_int("KORVALENT_CRASH_TRIALS", 30);
  const int trials = all_trials / kShards + (shard < all_trials % kShards ? 1 : 0);
  // One seed for every shard a process runs, so the printed seed repeats them all.
  static const unsigned seed =
      static_cast<unsigned>(env_int("KORVALENT_CRASH_SEED", static_cast<int>(std::random_device{}())));
  std::seed_seq shard_seed{seed, static_cast<unsigned>(shard)};
  const fs::path dir =
      fs::temp_directory_path() / ("korvalent-crash-loop-" + std::to_string(::getpid()) + "-" + std::to_string(shard));
  fs::remove_all(dir);
  fs::create_directories(dir / "save");
  CrashTrials loop(dir / "save", shard_seed);
  const double session = loop.measure_session();
  Figures figures;
  for (int i = 0; i < trials && !HasFatalFailure(); ++i) loop.run_trial(figures, session * 1.2);
  std::cout << "crash loop: seed " << seed << ", shard " << shard + 1 << " of " << kShards << ", " << figures.trials
            << " trials (" << figures.start_up_kills << " killed at start-up), session " << session * 1000.0
            << " ms: " << figures.corruptions << " corruptions, " << figures.lost << " lost reported changes, "
            << figures.half_written << " half-written groups, " << figures.bad_starts << " abnormal starts; "
            << figures.last_moment_losses << " kills lost changes not yet kept (at most " << figures.most_lost
            << " actions)" << std::endl;
  EXPECT_EQ(figures.trials, trials);
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Shards, CrashLoop, ::testing::Range(0, kShards));

}  // namespace
