#pragma once
// A character's ragdoll: the limb objects below the character, each with a box or capsule shape,
// joined at given points. While the character lives the limbs are only drawn (its capsule takes
// the hits) and their bodies, made at its start, are switched off; activate() switches them on,
// joins them with ball joints and lets them fall, so a death makes no components. Dead limbs lie
// on their own layer: out of the way of shots, sight lines and the living. A character whose
// ragdoll has one body or none dies by the other death path.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "kit/characters/hit.h"
#include "kit/physics/physics_types.h"

namespace kit {

class RigidBody;

class Ragdoll : public eng::Component {
 public:
  std::string_view class_name() const override { return "Ragdoll"; }
  void start() override;

  struct Limb {
    eng::Handle<eng::Object> object;
    ShapeDef shape;
    float mass = 5.0f;
  };
  struct Joint {
    int a = 0;  // limb indices
    int b = 0;
    glm::vec3 pivot{0.0f};  // in the character's space
  };

  std::vector<Limb> limbs;
  std::vector<Joint> joints;

  // How many physics bodies the ragdoll is made of.
  int body_count() const { return static_cast<int>(limbs.size()); }
  bool active() const { return active_; }
  // Switches to the ragdoll: bodies, joints, the push of the hit. Does nothing when active.
  void activate(const Hit& hit);

 private:
  // Gives each limb its body, switched off until the death (once; also at a death before start).
  void make_bodies();

  std::vector<eng::Handle<RigidBody>> bodies_;  // per limb; empty where a limb has no object
  std::vector<BodyId> body_ids_;                // per limb, while active
  bool active_ = false;
};

}  // namespace kit
