// The window's standard-input reader: lines arrive whole and in order, and the reader can be
// destroyed at any moment, even while a writer is still sending, without touching freed memory.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "console/line_reader.h"

namespace {

using namespace std::chrono_literals;

class Pipe {
 public:
  Pipe() { EXPECT_EQ(::pipe(ends_), 0); }
  ~Pipe() {
    close_write();
    ::close(ends_[0]);
  }
  int read_end() const { return ends_[0]; }
  int write_end() const { return ends_[1]; }
  void write(const std::string& text) const {
    ASSERT_EQ(::write(ends_[1], text.data(), text.size()), ssize_t(text.size()));
  }
  void close_write() {
    if (ends_[1] >= 0) ::close(ends_[1]);
    ends_[1] = -1;
  }

 private:
  int ends_[2] = {-1, -1};
};

std::vector<std::string> take_until(app::LineReader& reader, std::size_t count) {
  std::vector<std::string> lines;
  const auto give_up = std::chrono::steady_clock::now() + 10s;
  while (lines.size() < count && std::chrono::steady_clock::now() < give_up) {
    for (auto& line : reader.take()) lines.push_back(std::move(line));
    std::this_thread::sleep_for(1ms);
  }
  return lines;
}

TEST(LineReader, LinesArriveWholeAndInOrderAcrossPieces) {
  Pipe pipe;
  app::LineReader reader(pipe.read_end());
  pipe.write("state\nget Tot");
  pipe.write("alCash\n\nframes 2\nlast without end");
  EXPECT_EQ(take_until(reader, 4), (std::vector<std::string>{"state", "get TotalCash", "", "frames 2"}));
  EXPECT_FALSE(reader.ended());
  pipe.close_write();
  EXPECT_EQ(take_until(reader, 1), (std::vector<std::string>{"last without end"}));
  EXPECT_TRUE(reader.ended());
}

TEST(LineReader, DestroyingItWhileWaitingReturnsAtOnce) {
  Pipe pipe;
  const auto start = std::chrono::steady_clock::now();
  { app::LineReader reader(pipe.read_end()); }
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

TEST(LineReader, LinesStillArrivingWhileItIsDestroyedGoNowhere) {
  // A writer keeps sending while readers come and go; under the address sanitizer any line
  // written into a destroyed reader's queue would be caught.
  Pipe pipe;
  // Non-blocking, so the writer never waits on a full pipe once no reader is left.
  ::fcntl(pipe.write_end(), F_SETFL, O_NONBLOCK);
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    const std::string line = "frames 1\n";
    while (!stop) {
      if (::write(pipe.write_end(), line.data(), line.size()) < 0) std::this_thread::yield();
    }
  });
  std::size_t lines = 0;
  for (int i = 0; i < 50; ++i) {
    app::LineReader reader(pipe.read_end());
    std::this_thread::sleep_for(1ms);
    for (const auto& line : reader.take()) {
      // A line may be cut where one reader stopped and the next began, never mixed up.
      EXPECT_NE(std::string("frames 1").find(line), std::string::npos) << line;
      ++lines;
    }
  }
  stop = true;
  writer.join();
  EXPECT_GT(lines, 0u);
}

}  // namespace
