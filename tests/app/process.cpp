/*
 * Starts the game as a child process in two ways. A one-shot run passes input and output through
 * files in a temporary folder, waits for the child to end and returns what it wrote. A LiveProcess
 * holds pipes to a running child, so a test can send a line and then wait for the answer. Its
 * waiting methods share buffer_ and use up the output as they search, so answers have to be
 * awaited in the order they are printed.
 */
#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testing_support {

namespace {

// The pointers lead into storage, which must outlive the result and stay unchanged. They are taken
// only once all words are in, since a growing vector moves its strings.
std::vector<char*> argv_of(const std::vector<std::string>& args, std::vector<std::string>& storage) {
  storage.clear();
  storage.push_back(KORVALENT_EXE);
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : storage) argv.push_back(s.data());
  argv.push_back(nullptr);
  return argv;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

namespace {

// Runs argv (the program first), feeding stdin_text; headless keeps it away from any display.
ProcessResult run_program(std::vector<std::string> words, const std::string& stdin_text, bool headless) {
  namespace fs = std::filesystem;
  const fs::path dir =
      fs::temp_directory_path() / ("korvalent-proc-" + std::to_string(::getpid()) + "-" +
                                   std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  fs::create_directories(dir);
  // The temporary stream closes at the end of this statement, so the text is written before the
  // fork. With files instead of pipes, a long output cannot block the child while the parent only
  // waits.
  std::ofstream(dir / "in") << stdin_text;
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int in = ::open((dir / "in").c_str(), O_RDONLY);
    const int out = ::open((dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open((dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (headless) {
      ::unsetenv("DISPLAY");
      ::unsetenv("WAYLAND_DISPLAY");
    } else {
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
      // The display's own libraries (D-Bus, the GL driver) keep allocations until the process
      // ends; the leak check of the game's code is the headless runs'.
      const char* asan = std::getenv("ASAN_OPTIONS");
      ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
    }
    ::execvp(argv[0], argv.data());
    // Reached only when the exec fails. _Exit skips the exit handlers and stream buffers the child
    // copied from the test process.
    std::_Exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ProcessResult result;
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = read_file(dir / "out");
  result.err = read_file(dir / "err");
  fs::remove_all(dir);
  return result;
}

}  // namespace

ProcessResult run_korvalent(const std::vector<std::string>& args, const std::string& stdin_text) {
  std::vector<std::string> words{KORVALENT_EXE};
  words.insert(words.end(), args.begin(), args.end());
  return run_program(std::move(words), stdin_text, true);
}

bool virtual_display_available() {
  for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
    if (::access((std::string(dir) + "/xvfb-run").c_str(), X_OK) == 0) return true;
  }
  return false;
}

ProcessResult run_korvalent_in_window(const std::vector<std::string>& args, const std::string& stdin_text,
                                      const std::string& screen) {
  // With -a xvfb-run picks a free display number, so parallel runs do not clash. A screen of
  // "1920x1080" becomes "-screen 0 1920x1080x24", 24 being the colour depth.
  std::vector<std::string> words{"xvfb-run", "-a", "-s", "-screen 0 " + screen + "x24", KORVALENT_EXE};
  words.insert(words.end(), args.begin(), args.end());
  return run_program(std::move(words), stdin_text, false);
}

LiveProcess::LiveProcess(const std::vector<std::string>& args) {
  int to_child[2];
  int from_child[2];
  // After a failed pipe pid_ and both descriptors stay -1, and the destructor then has nothing to
  // do.
  if (::pipe(to_child) != 0 || ::pipe(from_child) != 0) return;
  std::vector<std::string> storage;
  auto argv = argv_of(args, storage);
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(to_child[0], 0);
    ::dup2(from_child[1], 1);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 2);
    ::close(to_child[1]);
    ::close(from_child[0]);
    ::execv(argv[0], argv.data());
    std::_Exit(127);
  }
  ::close(to_child[0]);
  ::close(from_child[1]);
  // With its copies of the child's ends closed, the parent reads end of file from out_fd_ once the
  // child is gone.
  in_fd_ = to_child[1];
  out_fd_ = from_child[0];
}

LiveProcess::~LiveProcess() {
  if (in_fd_ >= 0) ::close(in_fd_);
  if (pid_ > 0) kill_hard();
  if (out_fd_ >= 0) ::close(out_fd_);
}

void LiveProcess::send(const std::string& line) {
  const std::string text = line + "\n";
  [[maybe_unused]] auto written = ::write(in_fd_, text.data(), text.size());
}

std::string LiveProcess::wait_for_line_starting(const std::string& prefix, double timeout_seconds) {
  return wait_for_line_starting(std::vector<std::string>{prefix}, timeout_seconds);
}

// Searches complete lines only. With "a\nTotalCash = 5\nfr" buffered and the prefix "TotalCash",
// the line at 0 fails, the one from 2 to the newline at 15 is returned, and "fr" stays for the
// next call.
std::string LiveProcess::wait_for_line_starting(const std::vector<std::string>& prefixes, double timeout_seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout_seconds);
  for (;;) {
    std::size_t start = 0;
    for (std::size_t nl; (nl = buffer_.find('\n', start)) != std::string::npos; start = nl + 1) {
      const bool match = std::any_of(prefixes.begin(), prefixes.end(), [&](const std::string& prefix) {
        return buffer_.compare(start, prefix.size(), prefix) == 0;
      });
      if (match) {
        std::string line = buffer_.substr(start, nl - start);
        buffer_.erase(0, nl + 1);
        return line;
      }
    }
    // Lines that did not match are dropped for good; an unfinished last line stays until its
    // newline arrives.
    buffer_.erase(0, start);
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return {};
    pollfd p{out_fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
    char chunk[4096];
    const auto n = ::read(out_fd_, chunk, sizeof chunk);
    // End of output gives the same empty answer as a timeout, but at once.
    if (n <= 0) return {};
    buffer_.append(chunk, static_cast<std::size_t>(n));
  }
}

std::string LiveProcess::kill_and_read_rest() {
  kill_hard();
  std::string rest = std::move(buffer_);
  buffer_.clear();
  char chunk[4096];
  // The child is reaped by now, so the loop drains what the pipe still holds and ends at end of
  // file.
  for (ssize_t n; (n = ::read(out_fd_, chunk, sizeof chunk)) > 0;) rest.append(chunk, static_cast<std::size_t>(n));
  return rest;
}

bool LiveProcess::wait_for_line(const std::string& line, double timeout_seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout_seconds);
  for (;;) {
    std::size_t start = 0;
    for (std::size_t nl; (nl = buffer_.find('\n', start)) != std::string::npos; start = nl + 1) {
      // The whole line has to match: waiting for "TotalCash = 43" passes over "TotalCash = 4321".
      if (buffer_.compare(start, nl - start, line) == 0) {
        buffer_.erase(0, nl + 1);
        return true;
      }
    }
    buffer_.erase(0, start);
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{out_fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char chunk[4096];
    const auto n = ::read(out_fd_, chunk, sizeof chunk);
    if (n <= 0) return false;
    buffer_.append(chunk, static_cast<std::size_t>(n));
  }
}

void LiveProcess::kill_hard() {
  // Makes a second call harmless, as when the destructor follows kill_and_read_rest; pid_ is
  // cleared below because a reaped number may be given to another process.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

}  // namespace testing_support
