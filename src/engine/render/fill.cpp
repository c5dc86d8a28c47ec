#include "engine/render/fill.h"

#include <cmath>
#include <numbers>

namespace eng {

bool fill_covers(const Fill& fill, float u, float v) {
  if (fill.amount >= 1.0f) return true;
  if (fill.amount <= 0.0f) return false;
  switch (fill.method) {
    case FillMethod::horizontal: return u <= fill.amount;
    case FillMethod::vertical: return v <= fill.amount;
    case FillMethod::radial: {
      // Angle clockwise from straight up, as a fraction of a full turn.
      float turn = std::atan2(u - 0.5f, v - 0.5f) / (2.0f * std::numbers::pi_v<float>);
      if (turn < 0.0f) turn += 1.0f;
      return turn <= fill.amount;
    }
  }
  return true;
}

}  // namespace eng
