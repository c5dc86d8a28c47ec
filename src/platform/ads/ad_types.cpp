/*
 * Converts numbers to anchors and anchors to names, with the top as the fallback.
 */
#include "platform/ads/ad_types.h"

namespace platform {

AdAnchor ad_anchor_from_int(int value) {
  // These bounds must follow the enum, whose values run from 0 to 6 without a gap.
  if (value < 0 || value > 6) return AdAnchor::top;
  return static_cast<AdAnchor>(value);
}

std::string_view ad_anchor_name(AdAnchor anchor) {
  switch (anchor) {
    case AdAnchor::top: return "top";
    case AdAnchor::bottom: return "bottom";
    case AdAnchor::top_left: return "top-left";
    case AdAnchor::top_right: return "top-right";
    case AdAnchor::bottom_left: return "bottom-left";
    case AdAnchor::bottom_right: return "bottom-right";
    case AdAnchor::center: return "centre";
  }
  return "top";
}

}  // namespace platform
