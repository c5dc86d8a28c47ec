/*
 * Turns floats and doubles into their shortest round-trip text through one template, and rounds or
 * clips values for display.
 */
#include "engine/text/format.h"

#include <charconv>
#include <cmath>

namespace eng {

namespace {
template <class T>
std::string shortest(T value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buffer[64];
  // Fixed digits from 1e-4 up to 1e16, general form outside: 0.5 gives "0.5", 0.00005 gives
  // "5e-05".
  auto format = std::fabs(value) < T(1e16) ? std::chars_format::fixed : std::chars_format::general;
  if (value != 0 && std::fabs(value) < T(1e-4)) format = std::chars_format::general;
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, format);
  if (ec != std::errc()) return "0";
  std::string text(buffer, end);
  if (text == "-0") text = "0";
  return text;
}
}  // namespace

std::string format_float(float value) { return shortest(value); }
std::string format_double(double value) { return shortest(value); }

// In the default rounding mode ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
int round_to_int(float value) { return static_cast<int>(std::nearbyint(value)); }

std::string clipped_text(std::string_view text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) return std::string(text);
  // text[cut] is the first byte dropped; when it continues a character, that whole character goes.
  std::size_t cut = max_bytes;
  // Step back over continuation bytes (10xxxxxx) so the cut does not split a character.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace eng
