#pragma once
// A model as the renderer and the animation code use it, read from a glTF binary file: triangle
// meshes in the model's space, their materials, one skeleton for skinned models, animation clips
// that pose that skeleton, and named sockets (a gun's muzzle, a hand's grip). No GL here; a
// backend uploads what it needs.
//
// Axes as everywhere in the game: metres, +y up, a character faces its local -z.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/ext/vector_uint4_sized.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/pixel_image.h"

namespace eng {

struct ModelVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
  // Up to four joints of the skeleton and their weights (summing to 1); all zero when unskinned.
  glm::u16vec4 joints{0};
  glm::vec4 weights{0.0f};
};

// One material of a model: a base colour, optionally times a texture of the model.
struct ModelMaterial {
  std::string name;
  glm::vec4 base_colour{1.0f};
  // Index into Model::textures, or -1 for the plain colour.
  int base_colour_texture = -1;
  float metallic = 0.0f;
  float roughness = 1.0f;
  glm::vec3 emissive{0.0f};
};

// One triangle list with one material. Vertices are in the model's space (node transforms of the
// file already applied); a skinned mesh's vertices are in the skeleton's bind pose.
struct ModelMesh {
  std::string name;
  std::vector<ModelVertex> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle, counter-clockwise seen from outside
  int material = 0;                    // index into Model::materials
  bool skinned = false;
};

// A local placement: translation, rotation, scale (applied scale first).
struct JointPose {
  glm::vec3 translation{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  glm::mat4 matrix() const;
  bool operator==(const JointPose&) const = default;
};

struct Joint {
  std::string name;
  int parent = -1;               // index of the parent joint, always lower than this joint's index; -1 for a root
  JointPose rest;                // the bind pose relative to the parent
  glm::mat4 inverse_bind{1.0f};  // model space to this joint's space in the bind pose
};

// Joints ordered parents first, so one pass from the front composes model-space matrices.
struct Skeleton {
  std::vector<Joint> joints;
  bool empty() const { return joints.empty(); }
  // Index of the joint with that name, or -1.
  int find(std::string_view name) const;
};

enum class ChannelPath : std::uint8_t { translation, rotation, scale };
enum class Interpolation : std::uint8_t { step, linear };

// Keys of one property of one joint. values hold xyz (w unused) for translation and scale, and
// the quaternion as x, y, z, w for rotation.
struct ClipChannel {
  int joint = 0;
  ChannelPath path = ChannelPath::rotation;
  Interpolation interpolation = Interpolation::linear;
  std::vector<float> times;  // seconds, rising
  std::vector<glm::vec4> values;
};

struct AnimationClip {
  std::string name;
  float duration = 0.0f;  // the last key's time
  std::vector<ClipChannel> channels;
};

// A named point of the model: where a gun's muzzle flash starts, where a hand holds a gun. Placed in
// model space, or relative to a joint when joint is not -1.
struct ModelSocket {
  std::string name;
  int joint = -1;
  glm::mat4 placement{1.0f};
};

struct Model {
  std::string name;  // the file's display name, as messages name it
  std::vector<ModelMesh> meshes;
  std::vector<ModelMaterial> materials;
  std::vector<PixelImage> textures;
  Skeleton skeleton;
  std::vector<AnimationClip> clips;
  std::vector<ModelSocket> sockets;
  glm::vec3 bounds_min{0.0f};
  glm::vec3 bounds_max{0.0f};
  // The same model in fewer vertices, on the same skeleton, for where its detail cannot be seen
  // (small on screen, or in the sun's shadow map); none for most models. ModelLibrary links it.
  std::shared_ptr<const Model> low_detail;

  const AnimationClip* find_clip(std::string_view name) const;
  const ModelSocket* find_socket(std::string_view name) const;
};

}  // namespace eng
