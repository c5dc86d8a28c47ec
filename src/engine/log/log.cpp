#include "engine/log/log.h"

#include <algorithm>
#include <cstdio>

namespace eng {

void Log::write(LogLevel level, std::string_view text) {
  LogLine line{level, std::string(text)};
  std::vector<std::shared_ptr<LogSink>> sinks;
  {
    std::lock_guard lock(mutex_);
    sinks = sinks_;
  }
  for (auto& sink : sinks) sink->write(line);
}

void Log::add_sink(std::shared_ptr<LogSink> sink) {
  std::lock_guard lock(mutex_);
  sinks_.push_back(std::move(sink));
}

void Log::remove_sink(const std::shared_ptr<LogSink>& sink) {
  std::lock_guard lock(mutex_);
  std::erase(sinks_, sink);
}

std::string format_log_line(const LogLine& line) {
  return (line.level == LogLevel::error ? "[error] " : "[info] ") + line.text;
}

void StreamSink::write(const LogLine& line) { out_(format_log_line(line)); }

FileSink::FileSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}

FileSink::~FileSink() {
  if (file_) std::fclose(file_);
}

void FileSink::write(const LogLine& line) {
  if (!file_) return;
  std::string text = format_log_line(line);
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), file_);
  std::fflush(file_);
}

bool CaptureSink::contains(LogLevel level, std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.level == level && l.text == text; });
}

std::size_t CaptureSink::count(std::string_view text) const {
  return static_cast<std::size_t>(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

}  // namespace eng
