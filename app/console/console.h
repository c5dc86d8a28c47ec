#pragma once
// The developer console: one command per line, each answered on its own line. Commands come from
// standard input (--console), a file (--script) or the built-in demo.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class World;
}

namespace app {

// What runs frames for the console: headless, at once; in a window, paced in real time.
class FrameHost {
 public:
  virtual ~FrameHost() = default;
  virtual void run_frames(int count) = 0;
  // Runs frames until that much real time has passed; returns how many frames it ran.
  virtual int run_seconds(double seconds) = 0;
};

struct Reply {
  bool ok = true;
  std::vector<std::string> lines;
  static Reply line(std::string text) { return {true, {std::move(text)}}; }
  static Reply error(std::string text) { return {false, {"error: " + std::move(text)}}; }
};

// Splits a command line into words; "quoted text" is one word (quotes kept so values can tell
// text from numbers). Returns false for an unterminated quote.
bool split_command(std::string_view line, std::vector<std::string>& words);
// The text inside quotes, or nothing when the word is not quoted.
bool unquote(std::string_view word, std::string& text);

class Console {
 public:
  using Handler = std::function<Reply(const std::vector<std::string>& args)>;

  Console(eng::World& world, FrameHost& host);

  // Adds a command; usage is shown by "help".
  void add(std::string name, std::string usage, Handler handler);
  // Runs one line; blank lines and lines starting with '#' do nothing.
  Reply execute(std::string_view line);
  // Runs a line and prints its reply to standard output.
  void run_and_print(std::string_view line);

  int error_count() const { return errors_; }
  eng::World& world() { return world_; }
  FrameHost& host() { return host_; }

 private:
  struct Command {
    std::string usage;
    Handler handler;
  };
  eng::World& world_;
  FrameHost& host_;
  std::map<std::string, Command, std::less<>> commands_;
  int errors_ = 0;
};

// The commands every build has: buttons, operations, time, store, state, panels, sound, clock.
void add_core_commands(Console& console);

}  // namespace app
