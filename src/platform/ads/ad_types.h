#pragma once
// What every ad network shares: the seven screen anchors, sizes in the networks' size units and
// the ad request loaded into an ad unit.

#include <string_view>

namespace platform {

// The seven places an ad view can sit, numbered as content and configuration give them.
enum class AdAnchor { top = 0, bottom = 1, top_left = 2, top_right = 3, bottom_left = 4, bottom_right = 5, center = 6 };

// The anchor numbered value (0 to 6); top for any other number.
AdAnchor ad_anchor_from_int(int value);
// "top", "bottom", "top-left", "top-right", "bottom-left", "bottom-right" or "centre".
std::string_view ad_anchor_name(AdAnchor anchor);

// Width and height in the networks' size units (reference pixels on the desktop).
struct AdSize {
  int width = 0;
  int height = 0;
};

// The display network's standard banner.
inline constexpr AdSize kStandardBannerSize{320, 50};

// One request for an ad: always the default one (no keywords, no targeting, no test devices).
struct AdRequest {};

}  // namespace platform
