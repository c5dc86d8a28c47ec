#pragma once
// Flat 2D drawing for the generated pictures: shapes given as inside-tests, filled with 4 × 4
// samples per pixel for smooth edges, alpha blended over what is there.

#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/pixel_image.h"

namespace art {

// True where a point (in pixels, origin top left, y down) is inside the shape.
using Shape = std::function<bool(glm::vec2)>;

Shape circle(glm::vec2 centre, float radius);
Shape ring(glm::vec2 centre, float outer, float inner);
Shape rounded_rect(glm::vec2 min, glm::vec2 max, float radius);
Shape polygon(std::vector<glm::vec2> points);  // even-odd rule
Shape segment(glm::vec2 a, glm::vec2 b, float half_width);
Shape unite(Shape a, Shape b);
Shape subtract(Shape a, Shape b);

class Canvas {
 public:
  Canvas(int width, int height) : image_(width, height) {}
  void fill(const Shape& shape, glm::vec4 colour);
  // Fills with a vertical gradient from top to bottom colour between the rows y0 and y1.
  void fill_gradient(const Shape& shape, glm::vec4 top, glm::vec4 bottom, float y0, float y1);
  const eng::PixelImage& image() const { return image_; }
  eng::PixelImage& image() { return image_; }

 private:
  void blend(int x, int y, glm::vec4 colour, float coverage);
  eng::PixelImage image_;
};

}  // namespace art
