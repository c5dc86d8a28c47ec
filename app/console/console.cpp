/*
 * Turns a line of text into a call of a registered handler. execute splits the line, looks its
 * first word up among the commands and passes the remaining words on with their quotes still in
 * place, so that handlers can call unquote themselves. Lines that cannot be run and handlers that
 * report failure both raise the error count.
 */
#include "console/console.h"

#include <cstdio>

namespace app {

bool split_command(std::string_view line, std::vector<std::string>& words) {
  words.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string word;
    if (line[i] == '"') {
      // A quote is special only at the start of a word: a"b c" becomes the words a"b and c".
      auto close = line.find('"', i + 1);
      if (close == std::string_view::npos) return false;
      word = std::string(line.substr(i, close - i + 1));
      i = close + 1;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
    }
    words.push_back(std::move(word));
  }
  return true;
}

bool unquote(std::string_view word, std::string& text) {
  // The size test keeps a lone quote mark from serving as both ends; "" passes and gives empty
  // text.
  if (word.size() < 2 || word.front() != '"' || word.back() != '"') return false;
  text = std::string(word.substr(1, word.size() - 2));
  return true;
}

Console::Console(eng::World& world, FrameHost& host) : world_(world), host_(host) {
  add("help", "help: lists the commands", [this](const std::vector<std::string>&) {
    Reply reply;
    for (const auto& [name, command] : commands_) reply.lines.push_back(command.usage);
    return reply;
  });
}

void Console::add(std::string name, std::string usage, Handler handler) {
  // Adding a name that is already there replaces the earlier command.
  commands_[std::move(name)] = Command{std::move(usage), std::move(handler)};
}

Reply Console::execute(std::string_view line) {
  // A script written on another system ends its lines with CR LF; the CR is no part of a value.
  if (line.ends_with('\r')) line.remove_suffix(1);
  std::vector<std::string> words;
  Reply reply;
  if (!split_command(line, words)) {
    reply = Reply::error("unterminated quote");
  } else if (words.empty() || words.front().starts_with('#')) {
    return {};
  } else if (auto it = commands_.find(words.front()); it == commands_.end()) {
    reply = Reply::error("unknown command '" + words.front() + "' (try help)");
  } else {
    words.erase(words.begin());
    reply = it->second.handler(words);
  }
  if (!reply.ok) ++errors_;
  return reply;
}

void Console::run_and_print(std::string_view line) {
  Reply reply = execute(line);
  for (const std::string& text : reply.lines) std::printf("%s\n", text.c_str());
  // Flushing lets a program reading through a pipe see each reply at once.
  std::fflush(stdout);
}

}  // namespace app
