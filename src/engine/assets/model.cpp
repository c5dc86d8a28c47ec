/*
 * Builds a joint's local matrix and looks up joints, clips and sockets by exact name with a linear
 * scan, where the first of several equal names wins.
 */
#include "engine/assets/model.h"

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

glm::mat4 JointPose::matrix() const {
  glm::mat4 m = glm::mat4_cast(rotation);
  // Scaling the rotation's columns equals rotation times scale, so a point is scaled along the
  // joint's own axes before it is turned.
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = glm::vec4(translation, 1.0f);
  return m;
}

int Skeleton::find(std::string_view name) const {
  for (std::size_t i = 0; i < joints.size(); ++i) {
    if (joints[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

const AnimationClip* Model::find_clip(std::string_view clip_name) const {
  for (const AnimationClip& clip : clips) {
    if (clip.name == clip_name) return &clip;
  }
  return nullptr;
}

const ModelSocket* Model::find_socket(std::string_view socket_name) const {
  for (const ModelSocket& socket : sockets) {
    if (socket.name == socket_name) return &socket;
  }
  return nullptr;
}

}  // namespace eng
