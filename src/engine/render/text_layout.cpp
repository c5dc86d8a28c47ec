/*
 * Wraps text greedily into lines no wider than a rectangle where spaces allow, then stacks the
 * lines as one block placed by the alignment. Widths and line height come from the FontLibrary, so
 * the wrapping matches the font that is measured. The block may be taller than the rectangle;
 * nothing is cut off here.
 */
#include "engine/render/text_layout.h"

#include <cmath>

#include "engine/render/font_library.h"

namespace eng {

namespace {

std::vector<std::string> wrap(FontLibrary& fonts, std::string_view text, const TextStyle& style, float max_width) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The <= lets an empty last paragraph through, so "a\n" gives two lines, the second empty, and
  // blank lines keep their height.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view paragraph = text.substr(start, end - start);
    std::string line;
    std::size_t pos = 0;
    while (pos <= paragraph.size()) {
      std::size_t space = paragraph.find(' ', pos);
      if (space == std::string_view::npos) space = paragraph.size();
      std::string_view word = paragraph.substr(pos, space - pos);
      std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
      // Only a line that already holds something is broken, so an overlong word is accepted as it
      // is instead of leaving an empty line before it.
      if (!line.empty() && static_cast<float>(fonts.text_width(candidate, style.size, style.bold)) > max_width) {
        lines.push_back(std::move(line));
        line = std::string(word);
      } else {
        line = std::move(candidate);
      }
      pos = space + 1;
    }
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::vector<PlacedLine> layout_text(FontLibrary& fonts, const Rect& rect, std::string_view text,
                                    const TextStyle& style) {
  std::vector<PlacedLine> placed;
  if (text.empty()) return placed;
  const std::vector<std::string> lines = wrap(fonts, text, style, rect.width);
  const float skip = static_cast<float>(fonts.line_height(style.size, style.bold));
  const float block = skip * static_cast<float>(lines.size());
  const int a = static_cast<int>(style.alignment);
  // The alignment's value is read as row * 3 + column: 5 gives column 2 and row 1, right and
  // middle.
  const int column = a % 3;  // 0 left, 1 centre, 2 right
  const int row = a / 3;     // 0 upper, 1 middle, 2 lower
  const float rect_top = rect.y + rect.height;
  // For the middle row, a rect at y = 100 of height 50 with a block of 30 gives top = 140, leaving
  // 10 above and 10 below.
  float top = row == 0 ? rect_top : row == 1 ? rect.y + (rect.height + block) * 0.5f : rect.y + block;
  for (const std::string& line : lines) {
    const int width = fonts.text_width(line, style.size, style.bold);
    const float w = static_cast<float>(width);
    const float x = column == 0 ? rect.x : column == 1 ? rect.x + (rect.width - w) * 0.5f : rect.x + rect.width - w;
    // Whole pixels keep the glyphs sharp.
    placed.push_back({line, std::round(x), std::round(top), width});
    // Steps the unrounded top, so rounding errors do not add up from line to line.
    top -= skip;
  }
  return placed;
}

}  // namespace eng
