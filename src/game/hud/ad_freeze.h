#pragma once
// Freezes the fight while a full-screen ad covers it, as a phone does when the ad takes the
// screen: the time scale goes to 0 when the ad comes up during play and back to what it was when
// the ad closes. An ending is left alone: its sequence keeps its game-time steps, and its own
// interstitial may cover the result panel.

#include <string_view>

#include "engine/core/component.h"

namespace game {

class AdFreeze : public eng::Component {
 public:
  std::string_view class_name() const override { return "AdFreeze"; }
  void update() override;

  bool freezing() const { return freezing_; }

 private:
  bool freezing_ = false;
  float resume_scale_ = 1.0f;
};

}  // namespace game
