#pragma once
// Runs the korvalent executable for end-to-end tests.

#include <string>
#include <vector>

namespace testing_support {

struct ProcessResult {
  int exit_code = -1;  // -1 when it did not exit normally
  std::string out;
  std::string err;
};

// Runs korvalent with args, feeding stdin_text on standard input, and waits for it.
ProcessResult run_korvalent(const std::vector<std::string>& args, const std::string& stdin_text);

// Whether xvfb-run is there to give a window a virtual display.
bool virtual_display_available();
// Runs korvalent in a window on a virtual display of the given size ("1920x1080"), with silent
// sound.
ProcessResult run_korvalent_in_window(const std::vector<std::string>& args, const std::string& stdin_text,
                                      const std::string& screen = "1920x1080");

// A running korvalent with a pipe to its standard input and from its standard output.
class LiveProcess {
 public:
  explicit LiveProcess(const std::vector<std::string>& args);
  ~LiveProcess();
  LiveProcess(const LiveProcess&) = delete;
  LiveProcess& operator=(const LiveProcess&) = delete;

  void send(const std::string& line);
  // Reads standard output until a line equal to line appears; false after timeout_seconds.
  bool wait_for_line(const std::string& line, double timeout_seconds);
  // Reads standard output until a line starting with prefix appears and returns it; empty after
  // timeout_seconds.
  std::string wait_for_line_starting(const std::string& prefix, double timeout_seconds);
  // The same for the first line that starts with any of prefixes.
  std::string wait_for_line_starting(const std::vector<std::string>& prefixes, double timeout_seconds);
  // SIGKILL, then reaps it.
  void kill_hard();
  // SIGKILL, then everything it printed that was not read yet (a pipe keeps it after the kill).
  std::string kill_and_read_rest();

 private:
  int pid_ = -1;
  int in_fd_ = -1;
  int out_fd_ = -1;
  std::string buffer_;
};

}  // namespace testing_support
