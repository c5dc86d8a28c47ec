#pragma once
// Helpers shared by the store tests: a temporary directory per test, whole-file byte access, a
// captured log and a plain SQLite connection.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <sqlite3.h>

#include "engine/log/log.h"
#include "support/scratch_folder.h"

namespace eng::test {

// A fresh directory under the system temp folder, removed with everything in it at the end.
class TempDir : public testing_support::ScratchFolder {
 public:
  TempDir() : ScratchFolder("store") {}
};

inline std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A log with a capture sink attached, for checking what a store reported.
struct CapturedLog {
  CapturedLog() { log.add_sink(capture); }

  std::vector<std::string> errors() const {
    std::vector<std::string> texts;
    for (const auto& line : capture->lines()) {
      if (line.level == LogLevel::error) texts.push_back(line.text);
    }
    return texts;
  }

  Log log;
  std::shared_ptr<CaptureSink> capture = std::make_shared<CaptureSink>();
};

// A plain SQLite connection, for building files the way another program would and for looking
// at the game's file from outside.
class RawDb {
 public:
  explicit RawDb(const std::filesystem::path& path, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(db_);
    }
  }
  ~RawDb() { sqlite3_close_v2(db_); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  // Runs fixed test SQL; returns SQLite's result code.
  int exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }
  void must_exec(const std::string& sql) { ASSERT_EQ(exec(sql), SQLITE_OK) << sql << ": " << sqlite3_errmsg(db_); }

  std::string query_text(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    std::string result = "<no row>";
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      const auto* text = sqlite3_column_text(statement, 0);
      result = text ? reinterpret_cast<const char*>(text) : "<null>";
    }
    sqlite3_finalize(statement);
    return result;
  }

  // Leaves the WAL on disk at close, as if the program had been killed before checkpointing.
  void keep_wal_at_close() { sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }

 private:
  sqlite3* db_ = nullptr;
};

// "prefix" followed by i, as a key.
inline std::string numbered(std::string_view prefix, int i) {
  std::string key(prefix);
  key += std::to_string(i);
  return key;
}

}  // namespace eng::test
