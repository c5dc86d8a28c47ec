#pragma once
// The immediate-mode GUI pass: components add labels during on_gui; the renderer draws the list
// of this frame and the console can read it.

#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace eng {

struct ScreenRect {
  float x = 0.0f;  // left, pixels
  float y = 0.0f;  // top, pixels (immediate-mode coordinates grow downwards)
  float width = 0.0f;
  float height = 0.0f;
};

enum class TextAnchor {
  upper_left,
  upper_center,
  upper_right,
  middle_left,
  middle_center,
  middle_right,
  lower_left,
  lower_center,
  lower_right
};

struct GuiStyle {
  int font_size = 14;
  glm::vec4 colour{1.0f};
  TextAnchor alignment = TextAnchor::upper_left;
};

struct GuiLabel {
  ScreenRect rect;
  std::string text;
  GuiStyle style;
};

class Gui {
 public:
  void label(const ScreenRect& rect, std::string text, const GuiStyle& style = {}) {
    labels_.push_back({rect, std::move(text), style});
  }
  const std::vector<GuiLabel>& labels() const { return labels_; }
  void begin_frame() { labels_.clear(); }

 private:
  std::vector<GuiLabel> labels_;
};

}  // namespace eng
