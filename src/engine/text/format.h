#pragma once
// Number formatting shared by log lines, labels and the console.

#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

// The shortest text that reads back as the same float: 1, 0.5, 0.045, -3.25, 1E+10 never
// (large values print in plain digits up to 1e16, as the game's diagnostics expect).
std::string format_float(float value);
std::string format_double(double value);

// Whole number of a float rounded half to even, as the game rounds seconds for display.
int round_to_int(float value);

// text itself when it has at most max_bytes bytes; else its first max_bytes at most, cut at a
// UTF-8 character boundary, followed by "... (N bytes)". Keeps outside text in log lines bounded.
std::string clipped_text(std::string_view text, std::size_t max_bytes);

}  // namespace eng
