/*
 * Hands each log line to the registered sinks, which print it, keep it in memory or append it to a
 * size-capped file. The file sink tracks the file's size itself and rotates before a line that
 * would pass the cap. When opening fails, at the start or after a rotation, it keeps the reason
 * and drops later lines.
 */
#include "engine/log/log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

void Log::write(LogLevel level, std::string_view text) {
  LogLine line{level, std::string(text)};
  // The sinks run on a copy of the list, outside the lock, so one may log or change the list
  // without deadlocking. The shared pointers keep a sink alive if it is removed meanwhile.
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

FileSink::FileSink(const std::string& path, std::size_t max_bytes)
    : path_(path), max_bytes_(std::max<std::size_t>(max_bytes, 2)) {
  open();
}

FileSink::~FileSink() {
  if (file_) std::fclose(file_);
}

void FileSink::open() {
  // O_NOFOLLOW: a link planted where the log goes must not make the game append to its target.
  const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    error_ = errno == ELOOP ? std::string("it is a symbolic link") : std::string(std::strerror(errno));
    return;
  }
  struct stat info {};
  // Checks the opened descriptor, not the path, so the answer is about the very file that will be
  // written.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    error_ = "it is not a regular file";
    return;
  }
  file_ = ::fdopen(fd, "a");
  if (!file_) {
    error_ = std::strerror(errno);
    ::close(fd);
    return;
  }
  // Lines from earlier runs count towards the cap, as the file is appended to.
  size_ = static_cast<std::size_t>(info.st_size);
  error_.clear();
}

void FileSink::rotate() {
  std::fclose(file_);
  file_ = nullptr;
  // rename replaces a link at the old name itself, never the file it points to.
  const std::string old = path_ + ".1";
  // If the rename fails the full file is deleted instead, so that open() does not carry on
  // appending to it.
  if (std::rename(path_.c_str(), old.c_str()) != 0) ::unlink(path_.c_str());
  open();
}

void FileSink::write(const LogLine& line) {
  if (!file_) return;
  std::string text = format_log_line(line);
  text += '\n';
  // With a cap of 10 and 8 bytes written, a 2-byte line still fits and a 3-byte one rotates. An
  // empty file is never rotated, however long the line.
  if (size_ > 0 && size_ + text.size() > max_bytes_) {
    rotate();
    if (!file_) return;
  }
  // A single line longer than the whole cap keeps its start only.
  if (text.size() > max_bytes_) text = text.substr(0, max_bytes_ - 1) + '\n';
  std::fwrite(text.data(), 1, text.size(), file_);
  std::fflush(file_);
  size_ += text.size();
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
