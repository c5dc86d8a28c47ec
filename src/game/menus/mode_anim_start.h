#pragma once
// The level selection menu's opening animation: MenuAnimator plays it on the menu root, and
// ModeAnimStart rewinds it whenever its own object (a sub-panel) becomes active, so the menu
// opens again from the start.

#include <string_view>

#include "engine/core/component.h"

namespace game {

// The animation controller of a menu: its opening animation runs over duration seconds of game
// time; reset() plays it again from the start.
class MenuAnimator : public eng::Script<MenuAnimator> {
 public:
  static constexpr std::string_view kClassName = "MenuAnimator";

  float duration = 0.35f;

  void update() override;
  // Back to the initial state: the opening animation starts again.
  void reset() { elapsed_ = 0.0f; }
  float elapsed() const { return elapsed_; }
  // How far the opening animation has run, 0 to 1.
  float progress() const { return duration > 0.0f ? elapsed_ / duration : 1.0f; }

 private:
  float elapsed_ = 0.0f;
};

class ModeAnimStart : public eng::Script<ModeAnimStart> {
 public:
  static constexpr std::string_view kClassName = "ModeAnimStart";

  eng::Handle<MenuAnimator> anim;

  // Takes the animation controller of the object tagged "ModeMenu" and rewinds it.
  void on_enable() override;
};

}  // namespace game
