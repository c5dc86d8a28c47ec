#pragma once
// The game's people, all on one skeleton 1.8 m tall standing on the origin and facing -z: three
// enemy soldier looks, the hostage and the player's arms. Each carries the clips idle, walk, run,
// aim, fire, reload, hit and crouch, and a "weapon" socket in the right hand where a gun's grip
// goes (a gun model's origin is its grip, its barrel along -z). Each but the arms has a low-detail
// sibling, "<name>_low.glb": the same skeleton, clips and colours in a few hundred vertices.

#include <string>
#include <vector>

#include "engine/assets/model.h"

namespace art {

// The joint names, parents first; the kit's ragdoll bodies drive "chest", "head", "upperarm_l",
// "upperarm_r", "thigh_l" and "thigh_r".
eng::Skeleton humanoid_skeleton();
std::vector<eng::AnimationClip> humanoid_clips(const eng::Skeleton& skeleton);

struct NamedModel {
  std::string file;  // below assets/models, "characters/enemy_rifleman.glb"
  eng::Model model;
};

std::vector<NamedModel> character_models();

}  // namespace art
