#pragma once
// Breaks text into lines that fit a rectangle's width (at spaces and newlines) and places them
// by the alignment: the same layout for every backend.

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/renderer.h"

namespace eng {

class FontLibrary;

struct PlacedLine {
  std::string text;
  float x = 0.0f;    // left edge, screen pixels
  float top = 0.0f;  // top edge, screen pixels from the bottom
  int width = 0;
};

// The lines of text in rect. A word wider than the rect keeps a line of its own and overflows.
std::vector<PlacedLine> layout_text(FontLibrary& fonts, const Rect& rect, std::string_view text,
                                    const TextStyle& style);

}  // namespace eng
