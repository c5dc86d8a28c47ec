/*
 * Places the object from the joint matrices the animator last computed, writing the answer into
 * the object's own transform in its parent's space. Without an animator, model or matching socket,
 * the object stays where it was.
 */
#include "engine/animation/socket_attachment.h"

#include <glm/gtx/matrix_decompose.hpp>

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/render/scene_view.h"

namespace eng {

void SocketAttachment::late_update() { follow(); }

void SocketAttachment::follow() {
  const Animator* posed = animator.get();
  if (!posed || !posed->model()) return;
  const ModelSocket* s = posed->model()->find_socket(socket);
  if (!s) return;
  glm::mat4 placement = s->placement;
  if (s->joint >= 0 && static_cast<std::size_t>(s->joint) < posed->joint_matrices().size()) {
    placement = posed->joint_matrices()[static_cast<std::size_t>(s->joint)] * placement;
  }
  // From the world into the object's parent's space.
  placement = world_matrix(posed->object()) * placement;
  if (const Object* parent = object().parent()) placement = glm::inverse(world_matrix(*parent)) * placement;
  Transform& t = object().transform();
  glm::vec3 skew;
  glm::vec4 perspective;
  glm::vec3 scale;
  // Only position and rotation go into the transform; the scale found here is dropped and the
  // object keeps its own.
  glm::decompose(placement, scale, t.rotation, t.position, skew, perspective);
  t.rotation = glm::normalize(t.rotation);
}

}  // namespace eng
