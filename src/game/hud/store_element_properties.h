#pragma once
// One gun of the weapon inventory's list, as the panel's content sets it.

#include <string>

#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace game {

struct _StoreElementProperties {
  std::string _Name;                  // shown in the name label
  float _Price = 0.0f;                // cash; shown while the gun is locked
  eng::Handle<eng::Object> _Element;  // the showcase model, shown only while this gun is selected
  eng::Handle<eng::Object> GunImage;  // the thumbnail in the gun list (it carries a RectLayout)
  float Damage = 0.0f;                // bar fill fractions, 0 to 1
  float FireRate = 0.0f;
  float ClipSize = 0.0f;
  float ReloadTime = 0.0f;
};

}  // namespace game
