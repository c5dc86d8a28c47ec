/*
 * Keeps the opening animation as a single elapsed time that counts up to duration and stops there.
 */
#include "game/menus/mode_anim_start.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/time/time.h"
#include "game/core/panels.h"

namespace game {

// The cap keeps progress() from passing 1 after a long frame.
void MenuAnimator::update() { elapsed_ = std::min(elapsed_ + time().delta_time, duration); }

void ModeAnimStart::on_enable() {
  eng::Object* menu = world().find_with_tag(tags::ModeMenu);
  // Looked up on each enabling, so a recreated menu is found; without one, nothing is rewound.
  anim = menu ? menu->get_component<MenuAnimator>() : nullptr;
  if (MenuAnimator* animator = anim.get()) animator->reset();
}

}  // namespace game
