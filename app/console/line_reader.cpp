/*
 * Cuts a byte stream into lines on a background thread and hands them over through a queue under a
 * mutex. The thread polls the input and a wake pipe together, so one byte from the destructor ends
 * the wait even when no input comes. The destructor joins before it closes the pipe, which the
 * thread uses until then.
 */
#include "console/line_reader.h"

#include <cerrno>

#include <poll.h>
#include <unistd.h>

namespace app {

LineReader::LineReader(int fd) : fd_(fd) {
  if (::pipe(wake_) != 0) {
    // Without a wake pipe the thread could not be stopped while it waits: read nothing.
    wake_[0] = wake_[1] = -1;
    ended_ = true;
    return;
  }
  thread_ = std::thread([this] { run(); });
}

LineReader::~LineReader() {
  if (thread_.joinable()) {
    const char stop = 1;
    while (::write(wake_[1], &stop, 1) < 0 && errno == EINTR) {}
    thread_.join();
  }
  for (int end : wake_) {
    if (end >= 0) ::close(end);
  }
}

std::deque<std::string> LineReader::take() {
  std::deque<std::string> out;
  std::lock_guard lock(mutex_);
  out.swap(lines_);
  return out;
}

void LineReader::add_line(std::string line) {
  std::lock_guard lock(mutex_);
  lines_.push_back(std::move(line));
}

void LineReader::run() {
  std::string partial;
  char buffer[4096];
  for (;;) {
    pollfd watched[2] = {{fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (watched[1].revents != 0) return;  // asked to stop
    if (watched[0].revents == 0) continue;
    const ssize_t got = ::read(fd_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    partial.append(buffer, static_cast<std::size_t>(got));
    std::size_t begin = 0;
    for (std::size_t end; (end = partial.find('\n', begin)) != std::string::npos; begin = end + 1) {
      add_line(partial.substr(begin, end - begin));
    }
    // Keeps the unfinished tail: "ab\ncd" queues ab and leaves cd for the next read.
    partial.erase(0, begin);
  }
  if (!partial.empty()) add_line(std::move(partial));
  // Set after the last line is queued, so take() called after seeing it misses nothing.
  ended_ = true;
}

}  // namespace app
