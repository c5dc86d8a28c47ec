#pragma once
// The engine log: plain lines at info or error level, handed to every sink as they happen.

#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { info, error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void write(const LogLine& line) = 0;
};

class Log {
 public:
  void info(std::string_view text) { write(LogLevel::info, text); }
  void error(std::string_view text) { write(LogLevel::error, text); }
  void write(LogLevel level, std::string_view text);

  void add_sink(std::shared_ptr<LogSink> sink);
  void remove_sink(const std::shared_ptr<LogSink>& sink);

 private:
  std::mutex mutex_;  // only the main thread logs, but sinks may be added from a test thread
  std::vector<std::shared_ptr<LogSink>> sinks_;
};

// Prints "[info] text" / "[error] text" to a stream-like function, one line per entry.
class StreamSink : public LogSink {
 public:
  explicit StreamSink(std::function<void(const std::string&)> out) : out_(std::move(out)) {}
  void write(const LogLine& line) override;

 private:
  std::function<void(const std::string&)> out_;
};

// Appends every line to a file (the log beside the save); flushed per line so a kill keeps it.
// The file is capped: once a line would take it past max_bytes it becomes "<path>.1" (replacing
// the older one) and a new file starts, so a game that logs every frame never fills the disk.
// A symbolic link at path (or at "<path>.1") is never followed: the sink stays closed rather
// than write through it.
class FileSink : public LogSink {
 public:
  static constexpr std::size_t kDefaultMaxBytes = 4 * 1024 * 1024;

  explicit FileSink(const std::string& path, std::size_t max_bytes = kDefaultMaxBytes);
  ~FileSink() override;
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;
  void write(const LogLine& line) override;
  bool is_open() const { return file_ != nullptr; }
  // Why the file could not be opened; empty when it is open.
  const std::string& error() const { return error_; }

 private:
  void open();
  void rotate();

  std::string path_;
  std::size_t max_bytes_;
  std::size_t size_ = 0;
  std::FILE* file_ = nullptr;
  std::string error_;
};

// Keeps every line in memory, for tests and the console.
class CaptureSink : public LogSink {
 public:
  void write(const LogLine& line) override { lines_.push_back(line); }
  const std::vector<LogLine>& lines() const { return lines_; }
  bool contains(LogLevel level, std::string_view text) const;
  std::size_t count(std::string_view text) const;
  void clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
};

// "[info] " or "[error] " followed by the text: the form printed by the executable.
std::string format_log_line(const LogLine& line);

}  // namespace eng
