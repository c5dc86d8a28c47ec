#pragma once
// What the player sees of themself: the arms, posed by an Animator, holding the weapon in hand on
// their "weapon" socket. PlayerArt holds the models (read by the content layer at start-up);
// ViewModel, on the arms' object, keeps the arms aimed along the view, recoils them per shot,
// lowers them through a reload and lets them sway with the walk.

#include <memory>
#include <vector>

#include "engine/assets/model.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Animator;
}

namespace kit {

class CharacterMotor;
class WeaponList;

struct PlayerArt {
  std::shared_ptr<const eng::Model> arms;
  // In the weapon list's order: the knife, the eleven guns, the grenade; an empty entry keeps
  // that weapon's plain shape.
  std::vector<std::shared_ptr<const eng::Model>> weapons;
};

class ViewModel : public eng::Component {
 public:
  std::string_view class_name() const override { return "ViewModel"; }
  void update() override;

  eng::Handle<eng::Animator> animator;
  eng::Handle<WeaponList> weapons;
  eng::Handle<CharacterMotor> motor;

 private:
  int shots_seen_ = 0;
  bool was_reloading_ = false;
};

}  // namespace kit
