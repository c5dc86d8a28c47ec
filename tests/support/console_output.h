#pragma once
// Finding lines in what the executable printed on its console.

#include <string>
#include <string_view>

namespace testing_support {

// True when text holds a whole line equal to line.
inline bool has_line(std::string_view text, std::string_view line) {
  const std::string framed = "\n" + std::string(text);
  return framed.find("\n" + std::string(line) + "\n") != std::string::npos;
}

// The text from the first line equal to line on (that line included); empty when there is none.
inline std::string from_line(std::string_view text, std::string_view line) {
  const std::string framed = "\n" + std::string(text);
  const auto at = framed.find("\n" + std::string(line) + "\n");
  return at == std::string::npos ? std::string() : std::string(text.substr(at));
}

// The text from the first line that starts with prefix on; empty when there is none.
inline std::string from_line_starting(std::string_view text, std::string_view prefix) {
  const std::string framed = "\n" + std::string(text);
  const auto at = framed.find("\n" + std::string(prefix));
  return at == std::string::npos ? std::string() : std::string(text.substr(at));
}

}  // namespace testing_support
