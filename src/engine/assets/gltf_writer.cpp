/*
 * Turns a Model into .glb bytes by filling two things side by side: a JSON document and one binary
 * buffer. BinaryBuilder appends raw data to the buffer and hands back the index of the view or
 * accessor, which the JSON then uses to refer to it. Nodes go in as joints, then meshes, then
 * sockets, and the later steps rely on that order for their indices. The header and the two chunks
 * are put together last, since their sizes must be known first.
 */
#include "engine/assets/gltf_writer.h"

#include <cstring>
#include <string>

#include <glm/gtc/type_ptr.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/png_image.h"

namespace eng {

namespace {

using nlohmann::json;

constexpr int kFloat = 5126;
constexpr int kUnsignedShort = 5123;
constexpr int kUnsignedInt = 5125;
constexpr int kArrayBuffer = 34962;
constexpr int kElementArrayBuffer = 34963;

// Collects the binary chunk and the views and accessors that describe it.
class BinaryBuilder {
 public:
  // Returns the index of the new view. A target of 0 leaves the key out, as for images, animation
  // data and inverse bind matrices, which are not vertex or index buffers.
  int add_view(const void* data, std::size_t size, int target) {
    // Padding must come before the offset is recorded: with 10 bytes stored, two zeros are added
    // and the view starts at 12.
    align();
    json view = {{"buffer", 0}, {"byteOffset", bytes_.size()}, {"byteLength", size}};
    if (target) view["target"] = target;
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
    views_.push_back(view);
    return static_cast<int>(views_.size()) - 1;
  }

  // count is in whole elements, not components, so the view spans count * element_size bytes.
  // extra is merged into the accessor and carries the min and max bounds where they are needed.
  int add_accessor(const void* data, std::size_t count, int component_type, const char* type, std::size_t element_size,
                   int target, const json& extra = json::object()) {
    const int view = add_view(data, count * element_size, target);
    json accessor = {{"bufferView", view}, {"componentType", component_type}, {"count", count}, {"type", type}};
    accessor.update(extra);
    accessors_.push_back(accessor);
    return static_cast<int>(accessors_.size()) - 1;
  }

  // values.size() must be a multiple of components: 12 floats as VEC3 give 4 elements of 12 bytes
  // each.
  int floats(const std::vector<float>& values, const char* type, int components, int target = 0,
             const json& extra = json::object()) {
    return add_accessor(values.data(), values.size() / static_cast<std::size_t>(components), kFloat, type,
                        sizeof(float) * static_cast<std::size_t>(components), target, extra);
  }

  void align() {
    while (bytes_.size() % 4) bytes_.push_back(0);
  }

  std::vector<std::uint8_t> bytes_;
  json views_ = json::array();
  json accessors_ = json::array();
};

// Lowest byte first whatever the host's byte order: 300 becomes 44, 1, 0, 0.
void put_le32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Parts equal to the glTF defaults are left out, so a joint at rest in the identity pose gives an
// empty object. The quaternion is built with w first, but glTF stores x, y, z, w.
json pose_json(const JointPose& pose) {
  json node = json::object();
  if (pose.translation != glm::vec3(0.0f))
    node["translation"] = {pose.translation.x, pose.translation.y, pose.translation.z};
  if (pose.rotation != glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
    node["rotation"] = {pose.rotation.x, pose.rotation.y, pose.rotation.z, pose.rotation.w};
  if (pose.scale != glm::vec3(1.0f)) node["scale"] = {pose.scale.x, pose.scale.y, pose.scale.z};
  return node;
}

// Both glm and glTF store matrices by column, so the 16 floats are copied in memory order without
// a transpose.
json matrix_json(const glm::mat4& m) {
  json out = json::array();
  for (int i = 0; i < 16; ++i) out.push_back(glm::value_ptr(m)[i]);
  return out;
}

}  // namespace

std::vector<std::uint8_t> encode_glb(const Model& model) {
  BinaryBuilder bin;
  json doc;
  doc["asset"] = {{"version", "2.0"}, {"generator", "korvalent tools"}};
  json nodes = json::array();
  json scene_roots = json::array();

  // Joints first, so joint j is node j.
  const std::size_t joint_count = model.skeleton.joints.size();
  for (std::size_t j = 0; j < joint_count; ++j) {
    json node = pose_json(model.skeleton.joints[j].rest);
    node["name"] = model.skeleton.joints[j].name;
    nodes.push_back(node);
  }
  // Linking needs a second pass because a parent may stand later in the list than its child. A
  // negative parent marks a root; any other must be a valid joint index.
  for (std::size_t j = 0; j < joint_count; ++j) {
    const int parent = model.skeleton.joints[j].parent;
    if (parent >= 0) {
      nodes[static_cast<std::size_t>(parent)]["children"].push_back(j);
    } else {
      scene_roots.push_back(j);
    }
  }

  json images = json::array();
  json textures = json::array();
  // Image t and texture t are both made from model texture t, so a material's base_colour_texture
  // can be written as the glTF index unchanged.
  for (std::size_t t = 0; t < model.textures.size(); ++t) {
    const std::vector<std::uint8_t> png = encode_png(model.textures[t]);
    images.push_back({{"bufferView", bin.add_view(png.data(), png.size(), 0)}, {"mimeType", "image/png"}});
    textures.push_back({{"source", t}});
  }

  json materials = json::array();
  for (const ModelMaterial& material : model.materials) {
    json pbr = {{"baseColorFactor",
                 {material.base_colour.r, material.base_colour.g, material.base_colour.b, material.base_colour.a}},
                {"metallicFactor", material.metallic},
                {"roughnessFactor", material.roughness}};
    if (material.base_colour_texture >= 0) pbr["baseColorTexture"] = {{"index", material.base_colour_texture}};
    json m = {{"name", material.name}, {"pbrMetallicRoughness", pbr}};
    if (material.emissive != glm::vec3(0.0f))
      m["emissiveFactor"] = {material.emissive.r, material.emissive.g, material.emissive.b};
    materials.push_back(m);
  }

  json meshes = json::array();
  bool any_skinned = false;
  for (const ModelMesh& mesh : model.meshes) {
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<float> uvs;
    std::vector<std::uint16_t> joints;
    std::vector<float> weights;
    // The bounds start inside out so that the first vertex replaces both. For x values 2 and -1,
    // lo.x goes to 2 and then -1, while hi.x stays at 2.
    glm::vec3 lo(1e30f);
    glm::vec3 hi(-1e30f);
    for (const ModelVertex& v : mesh.vertices) {
      positions.insert(positions.end(), {v.position.x, v.position.y, v.position.z});
      normals.insert(normals.end(), {v.normal.x, v.normal.y, v.normal.z});
      uvs.insert(uvs.end(), {v.uv.x, v.uv.y});
      joints.insert(joints.end(), {v.joints.x, v.joints.y, v.joints.z, v.joints.w});
      weights.insert(weights.end(), {v.weights.x, v.weights.y, v.weights.z, v.weights.w});
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    json attributes;
    // glTF requires the bounds of positions.
    attributes["POSITION"] =
        bin.floats(positions, "VEC3", 3, kArrayBuffer, {{"min", {lo.x, lo.y, lo.z}}, {"max", {hi.x, hi.y, hi.z}}});
    attributes["NORMAL"] = bin.floats(normals, "VEC3", 3, kArrayBuffer);
    attributes["TEXCOORD_0"] = bin.floats(uvs, "VEC2", 2, kArrayBuffer);
    if (mesh.skinned) {
      any_skinned = true;
      // The element size of 8 is four 16-bit joint indices.
      attributes["JOINTS_0"] =
          bin.add_accessor(joints.data(), mesh.vertices.size(), kUnsignedShort, "VEC4", 8, kArrayBuffer);
      attributes["WEIGHTS_0"] = bin.floats(weights, "VEC4", 4, kArrayBuffer);
    }
    const int indices =
        bin.add_accessor(mesh.indices.data(), mesh.indices.size(), kUnsignedInt, "SCALAR", 4, kElementArrayBuffer);
    meshes.push_back(
        {{"name", mesh.name},
         {"primitives",
          json::array({{{"attributes", attributes}, {"indices", indices}, {"material", mesh.material}}})}});
    json node = {{"name", mesh.name}, {"mesh", meshes.size() - 1}};
    if (mesh.skinned) node["skin"] = 0;
    // The size is read before the push, so it is the index the node is about to get: with 3
    // joints, the first mesh is node 3.
    scene_roots.push_back(nodes.size());
    nodes.push_back(node);
  }

  // Written only when some mesh refers to it. It is the sole skin, which is why skinned mesh nodes
  // use index 0. Joints and matrices are listed in skeleton order, so the joint numbers in the
  // vertices need no remapping.
  if (joint_count > 0 && any_skinned) {
    std::vector<float> inverse_binds;
    json joint_list = json::array();
    for (std::size_t j = 0; j < joint_count; ++j) {
      const float* m = glm::value_ptr(model.skeleton.joints[j].inverse_bind);
      inverse_binds.insert(inverse_binds.end(), m, m + 16);
      joint_list.push_back(j);
    }
    doc["skins"] =
        json::array({{{"joints", joint_list}, {"inverseBindMatrices", bin.floats(inverse_binds, "MAT4", 16)}}});
  }

  // Sockets are appended after joints and meshes so that earlier node indices stay valid. Under a
  // joint, the matrix acts relative to that joint; with a negative joint, the socket is a scene
  // root.
  for (const ModelSocket& socket : model.sockets) {
    json node = {{"name", "socket_" + socket.name}, {"matrix", matrix_json(socket.placement)}};
    if (socket.joint >= 0) {
      nodes[static_cast<std::size_t>(socket.joint)]["children"].push_back(nodes.size());
    } else {
      scene_roots.push_back(nodes.size());
    }
    nodes.push_back(node);
  }

  json animations = json::array();
  for (const AnimationClip& clip : model.clips) {
    json samplers = json::array();
    json channels = json::array();
    for (const ClipChannel& channel : clip.channels) {
      // Keys are held as vec4, but only rotation uses all four numbers. Two translation keys give
      // 6 floats and an accessor count of 2.
      const int components = channel.path == ChannelPath::rotation ? 4 : 3;
      std::vector<float> values;
      for (const glm::vec4& v : channel.values) {
        for (int c = 0; c < components; ++c) values.push_back(v[c]);
      }
      // First and last key stand in for min and max, which relies on the times being in ascending
      // order.
      const float t0 = channel.times.empty() ? 0.0f : channel.times.front();
      const float t1 = channel.times.empty() ? 0.0f : channel.times.back();
      const int input = bin.floats(channel.times, "SCALAR", 1, 0, {{"min", {t0}}, {"max", {t1}}});
      const int output = bin.floats(values, components == 4 ? "VEC4" : "VEC3", components);
      samplers.push_back({{"input", input},
                          {"output", output},
                          {"interpolation", channel.interpolation == Interpolation::step ? "STEP" : "LINEAR"}});
      // Indexed by the numeric value of ChannelPath, so the order here must match the enum.
      static constexpr const char* paths[] = {"translation", "rotation", "scale"};
      // Each channel has its own sampler, the one just pushed. The joint number serves directly as
      // the node index.
      channels.push_back({{"sampler", samplers.size() - 1},
                          {"target", {{"node", channel.joint}, {"path", paths[static_cast<int>(channel.path)]}}}});
    }
    animations.push_back({{"name", clip.name}, {"samplers", samplers}, {"channels", channels}});
  }

  // Must run before the buffer length is taken below, because a chunk's length has to be a
  // multiple of 4.
  bin.align();
  doc["scene"] = 0;
  doc["scenes"] = json::array({{{"nodes", scene_roots}}});
  doc["nodes"] = nodes;
  doc["meshes"] = meshes;
  doc["materials"] = materials;
  if (!images.empty()) {
    doc["images"] = images;
    doc["textures"] = textures;
  }
  if (!animations.empty()) doc["animations"] = animations;
  doc["bufferViews"] = bin.views_;
  doc["accessors"] = bin.accessors_;
  // With no uri, the buffer refers to the binary chunk of the same file.
  doc["buffers"] = json::array({{{"byteLength", bin.bytes_.size()}}});

  // The text is padded with spaces, which JSON ignores, so 101 characters become 104 and the
  // binary chunk starts aligned.
  std::string text = doc.dump();
  while (text.size() % 4) text += ' ';
  std::vector<std::uint8_t> out;
  // 12 bytes of file header plus 8 bytes of length and type before each chunk. With 100 bytes of
  // text and 40 of data the total is 168.
  const std::size_t total = 12 + 8 + text.size() + 8 + bin.bytes_.size();
  out.reserve(total);
  out.insert(out.end(), {'g', 'l', 'T', 'F'});
  put_le32(out, 2);
  put_le32(out, static_cast<std::uint32_t>(total));
  // A chunk length counts the padding but not the chunk's own 8-byte header.
  put_le32(out, static_cast<std::uint32_t>(text.size()));
  out.insert(out.end(), {'J', 'S', 'O', 'N'});
  out.insert(out.end(), text.begin(), text.end());
  put_le32(out, static_cast<std::uint32_t>(bin.bytes_.size()));
  out.insert(out.end(), {'B', 'I', 'N', 0});
  out.insert(out.end(), bin.bytes_.begin(), bin.bytes_.end());
  return out;
}

}  // namespace eng
