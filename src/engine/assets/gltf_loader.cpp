/*
 * Turns the bytes of a .glb into a Model, or throws an AssetError at the first thing it cannot
 * use. decode_model checks the container, lets tinygltf parse it and hands the result to
 * ModelBuilder, which fetches numbers through Reader. The build order matters: node placements
 * come first, textures come before the materials that index them, and the skeleton comes before
 * the meshes, clips and sockets, which look up its reordered joints.
 */
#include "engine/assets/gltf_loader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/assets/asset_error.h"
#include "engine/assets/file_bytes.h"
#include "engine/assets/png_image.h"
#include "engine/assets/tinygltf.h"

namespace eng {

namespace {

using Gltf = tinygltf::Model;

// Magic, version and total length, four bytes each.
constexpr std::uint32_t kGlbHeaderSize = 12;
// read_skeleton refuses a larger skin, which also keeps joint numbers well within the 16 bits they
// are stored in.
constexpr std::uint32_t kMaxJoints = 128;

// Put together byte by byte, so neither the alignment of p nor the machine's byte order matters:
// the bytes 10 01 00 00 in hex give 0x110, or 272.
std::uint32_t read_le32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}

// The container checks tinygltf leaves vague, with messages a person can act on.
void check_container(std::span<const std::uint8_t> bytes, const std::string& name) {
  if (bytes.size() < 4 || std::memcmp(bytes.data(), "glTF", 4) != 0)
    throw AssetError(name, "is not a glTF binary (.glb) file");
  // The header and the first chunk's length and tag take 20 bytes, all of which are read below.
  if (bytes.size() < kGlbHeaderSize + 8) throw AssetError(name, "is cut short inside its header");
  const std::uint32_t version = read_le32(bytes.data() + 4);
  if (version != 2) throw AssetError(name, "is glTF version " + std::to_string(version) + "; only version 2 is read");
  const std::uint32_t length = read_le32(bytes.data() + 8);
  // Bytes after the stated length are tolerated; only a file shorter than it says is refused here.
  if (length > bytes.size()) {
    throw AssetError(name,
                     "is cut short (" + std::to_string(bytes.size()) + " of " + std::to_string(length) + " bytes)");
  }
  const std::uint32_t json_length = read_le32(bytes.data() + kGlbHeaderSize);
  if (std::memcmp(bytes.data() + kGlbHeaderSize + 4, "JSON", 4) != 0) throw AssetError(name, "has no JSON chunk first");
  if (json_length > length - kGlbHeaderSize - 8) throw AssetError(name, "is cut short inside its JSON chunk");
}

// Reads numbers out of the parsed file's accessors. floats and uints first go through
// checked_accessor and element_bytes, and only then walk the raw bytes. It keeps references to the
// parsed file and the name, so both must outlive it.
class Reader {
 public:
  Reader(const Gltf& gltf, const std::string& name) : gltf_(gltf), name_(name) {}

  // Being noreturn, it lets a function such as component end on a failing branch without returning
  // a value.
  [[noreturn]] void fail(const std::string& problem) const { throw AssetError(name_, problem); }

  // The accessor's elements as floats (count × components), converting normalised integers.
  std::vector<float> floats(int accessor_index, int components, const std::string& what) const {
    const tinygltf::Accessor& accessor = checked_accessor(accessor_index, what);
    if (tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type)) != components) {
      fail(what + " has " +
           std::to_string(tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type))) +
           " components; " + std::to_string(components) + " expected");
    }
    std::vector<float> out(accessor.count * static_cast<std::size_t>(components));
    const std::uint8_t* base = nullptr;
    std::size_t stride = 0;
    // element_bytes also fills in base and stride. Its result covers a whole element, so dividing
    // gives the bytes of one component: 12 / 3 = 4 for three floats.
    const int size = element_bytes(accessor, what, base, stride) / components;
    for (std::size_t i = 0; i < accessor.count; ++i) {
      for (int c = 0; c < components; ++c) {
        // The stride steps between elements and size between components: with a stride of 32 and a
        // size of 4, component 2 of element 3 lies 3 * 32 + 2 * 4 = 104 bytes in.
        const std::uint8_t* p = base + i * stride + static_cast<std::size_t>(c * size);
        out[i * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)] = component(accessor, p, what);
      }
    }
    return out;
  }

  // Integer elements (indices, joint numbers).
  std::vector<std::uint32_t> uints(int accessor_index, int components, const std::string& what) const {
    const tinygltf::Accessor& accessor = checked_accessor(accessor_index, what);
    if (tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type)) != components) {
      fail(what + " has the wrong number of components");
    }
    const int type = accessor.componentType;
    // Signed and float types are refused, as these values go on to index vertices and joints.
    if (type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE && type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
      fail(what + " is not of unsigned integers");
    }
    std::vector<std::uint32_t> out(accessor.count * static_cast<std::size_t>(components));
    const std::uint8_t* base = nullptr;
    std::size_t stride = 0;
    const int size = element_bytes(accessor, what, base, stride) / components;
    for (std::size_t i = 0; i < accessor.count; ++i) {
      for (int c = 0; c < components; ++c) {
        const std::uint8_t* p = base + i * stride + static_cast<std::size_t>(c * size);
        std::uint32_t v = 0;
        if (size == 1) v = *p;
        // Low byte first: 2C 01 in hex gives 300.
        if (size == 2) v = static_cast<std::uint32_t>(p[0] | (p[1] << 8));
        if (size == 4) v = read_le32(p);
        out[i * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)] = v;
      }
    }
    return out;
  }

  std::size_t count(int accessor_index, const std::string& what) const {
    return checked_accessor(accessor_index, what).count;
  }

 private:
  const tinygltf::Accessor& checked_accessor(int index, const std::string& what) const {
    // The sign is tested before the cast, which would turn -1 into a huge unsigned number.
    if (index < 0 || static_cast<std::size_t>(index) >= gltf_.accessors.size()) fail(what + " names no accessor");
    return gltf_.accessors[static_cast<std::size_t>(index)];
  }

  // Finds the accessor's bytes and checks that every element lies inside its buffer.
  int element_bytes(const tinygltf::Accessor& accessor, const std::string& what, const std::uint8_t*& base,
                    std::size_t& stride) const {
    // A sparse accessor keeps replacement values elsewhere, so reading the base bytes alone would
    // give wrong numbers.
    if (accessor.sparse.isSparse) fail(what + " is sparse, which is not read");
    if (accessor.bufferView < 0 || static_cast<std::size_t>(accessor.bufferView) >= gltf_.bufferViews.size()) {
      fail(what + " has no buffer view");
    }
    const tinygltf::BufferView& view = gltf_.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
    if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= gltf_.buffers.size()) fail(what + " has no buffer");
    const tinygltf::Buffer& buffer = gltf_.buffers[static_cast<std::size_t>(view.buffer)];
    const int component_size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
    const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type));
    if (component_size <= 0 || components <= 0) fail(what + " has an unknown component type");
    const std::size_t element = static_cast<std::size_t>(component_size * components);
    // A stride of zero means the elements are tightly packed.
    stride = view.byteStride ? view.byteStride : element;
    if (stride < element) fail(what + " has a stride shorter than its elements");
    // The offset is tested first so that the subtraction cannot wrap below zero; adding offset and
    // length instead could overflow.
    if (view.byteOffset > buffer.data.size() || view.byteLength > buffer.data.size() - view.byteOffset) {
      fail(what + " lies outside its buffer (the file may be cut short)");
    }
    // The last element needs only its own bytes, not a full stride: 3 elements of 12 bytes at a
    // stride of 16 need 16 * 2 + 12 = 44 bytes, not 48. An empty accessor needs none.
    const std::size_t needed = accessor.count == 0 ? 0 : accessor.byteOffset + stride * (accessor.count - 1) + element;
    if (accessor.byteOffset > view.byteLength || needed > view.byteLength)
      fail(what + " runs past the end of its buffer view");
    // The accessor's offset counts from its view, and the view's from the buffer, so both are
    // added.
    base = buffer.data.data() + view.byteOffset + accessor.byteOffset;
    return component_size * components;
  }

  // Converts one stored value to float. Normalised integers map their full range onto 0 to 1, so a
  // byte of 51 becomes 0.2; other integers keep their number.
  float component(const tinygltf::Accessor& accessor, const std::uint8_t* p, const std::string& what) const {
    switch (accessor.componentType) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float v = 0.0f;
        // Copied rather than cast, because p need not be aligned for a float.
        std::memcpy(&v, p, sizeof v);
        // A NaN would slip through later tests such as weight < 0 or the order of key times, since
        // comparing with it is false.
        if (!std::isfinite(v)) fail(what + " holds a value that is not a finite number");
        return v;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return accessor.normalized ? static_cast<float>(*p) / 255.0f : static_cast<float>(*p);
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        const float v = static_cast<float>(p[0] | (p[1] << 8));
        return accessor.normalized ? v / 65535.0f : v;
      }
      default: fail(what + " has a component type that is not read here");
    }
  }

  const Gltf& gltf_;
  const std::string& name_;
};

// A node gives either a whole matrix or separate translation, rotation and scale; a part it leaves
// out keeps JointPose's default.
glm::mat4 local_matrix(const tinygltf::Node& node) {
  if (node.matrix.size() == 16) {
    glm::mat4 m;
    // glTF and glm both store matrices column by column, so the numbers copy across in order.
    for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = static_cast<float>(node.matrix[static_cast<std::size_t>(i)]);
    return m;
  }
  JointPose pose;
  if (node.translation.size() == 3) {
    pose.translation = {node.translation[0], node.translation[1], node.translation[2]};
  }
  if (node.rotation.size() == 4) {
    // glTF writes a quaternion as x, y, z, w; glm's constructor wants w first.
    pose.rotation = glm::quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                              static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2]));
  }
  if (node.scale.size() == 3) pose.scale = {node.scale[0], node.scale[1], node.scale[2]};
  return pose.matrix();
}

// Splits a matrix into the parts a joint is posed by. Skew and perspective are dropped, so a
// sheared matrix does not come back exactly.
JointPose decompose(const glm::mat4& m) {
  JointPose pose;
  glm::vec3 skew;
  glm::vec4 perspective;
  glm::decompose(m, pose.scale, pose.rotation, pose.translation, skew, perspective);
  pose.rotation = glm::normalize(pose.rotation);
  return pose;
}

// Builds one Model from a parsed file. link_nodes and read_skeleton fill the lookup tables that
// the later steps read, and reader_ ends the build by throwing when something does not fit. A
// builder is good for one build, since that moves the model out.
class ModelBuilder {
 public:
  ModelBuilder(const Gltf& gltf, const std::string& name) : gltf_(gltf), reader_(gltf, name), name_(name) {}

  Model build() {
    model_.name = name_;
    link_nodes();
    read_textures();
    read_materials();
    read_skeleton();
    for (std::size_t n = 0; n < gltf_.nodes.size(); ++n) read_node_meshes(static_cast<int>(n));
    read_clips();
    read_sockets();
    // Every mesh kept has at least one triangle and so has vertices; with no mesh, bounds would
    // keep its inside-out starting values.
    if (model_.meshes.empty()) reader_.fail("has no triangle mesh");
    bounds();
    // A member is not moved implicitly on return, so without the move the whole model would be
    // copied.
    return std::move(model_);
  }

 private:
  // glTF lists only children, so this turns the links round into one parent per node, -1 for a
  // root, and then works out where each node stands in the model.
  void link_nodes() {
    const std::size_t count = gltf_.nodes.size();
    parent_.assign(count, -1);
    for (std::size_t n = 0; n < count; ++n) {
      for (int child : gltf_.nodes[n].children) {
        if (child < 0 || static_cast<std::size_t>(child) >= count)
          reader_.fail("node " + std::to_string(n) + " names a missing child");
        // Walking up parent_ needs a single way up. This also catches a child listed twice under
        // one node.
        if (parent_[static_cast<std::size_t>(child)] != -1)
          reader_.fail("node " + std::to_string(child) + " has two parents");
        parent_[static_cast<std::size_t>(child)] = static_cast<int>(n);
      }
    }
    global_.assign(count, glm::mat4(1.0f));
    std::vector<int> state(count, 0);  // 0 unvisited, 1 visiting, 2 done
    for (std::size_t n = 0; n < count; ++n) global_matrix(static_cast<int>(n), state);
  }

  // Gives node n's placement in model space, worked out once and kept in global_. Parents are
  // solved first by recursion, whatever order the nodes come in. Meeting a node still marked 1
  // means it is its own ancestor, which would otherwise recurse without end. The returned
  // reference holds because global_ has its full size before the first call.
  const glm::mat4& global_matrix(int n, std::vector<int>& state) {
    const auto i = static_cast<std::size_t>(n);
    if (state[i] == 2) return global_[i];
    if (state[i] == 1) reader_.fail("its nodes form a loop");
    state[i] = 1;
    const glm::mat4 local = local_matrix(gltf_.nodes[i]);
    global_[i] = parent_[i] >= 0 ? global_matrix(parent_[i], state) * local : local;
    state[i] = 2;
    return global_[i];
  }

  // Stores one RGBA picture per glTF texture, in the file's order, so that materials can use the
  // file's texture numbers unchanged. Two textures sharing a picture each get a copy.
  void read_textures() {
    for (std::size_t t = 0; t < gltf_.textures.size(); ++t) {
      const int source = gltf_.textures[t].source;
      if (source < 0 || static_cast<std::size_t>(source) >= gltf_.images.size()) {
        reader_.fail("texture " + std::to_string(t) + " has no picture");
      }
      const tinygltf::Image& image = gltf_.images[static_cast<std::size_t>(source)];
      if (image.width <= 0 || image.height <= 0 || image.bits != 8 || (image.component != 4 && image.component != 3)) {
        reader_.fail("picture \"" + image.name + "\" is not an 8-bit RGB or RGBA picture");
      }
      PixelImage out(image.width, image.height);
      const std::size_t pixels = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
      // The copy below trusts this size, so it must match exactly.
      if (image.image.size() != pixels * static_cast<std::size_t>(image.component))
        reader_.fail("picture \"" + image.name + "\" is cut short");
      for (std::size_t p = 0; p < pixels; ++p) {
        for (int c = 0; c < 4; ++c) {
          // A picture without alpha becomes opaque. Pixel 2 of an RGB picture is read from bytes 6
          // to 8 and written to bytes 8 to 11.
          out.rgba[p * 4 + static_cast<std::size_t>(c)] =
              c < image.component
                  ? image.image[p * static_cast<std::size_t>(image.component) + static_cast<std::size_t>(c)]
                  : 255;
        }
      }
      model_.textures.push_back(std::move(out));
    }
  }

  // Keeps the file's order, so a mesh part's material number indexes the list directly. Must run
  // after read_textures, whose list the texture numbers are checked against.
  void read_materials() {
    for (const tinygltf::Material& material : gltf_.materials) {
      ModelMaterial out;
      out.name = material.name;
      const auto& pbr = material.pbrMetallicRoughness;
      // A colour left out of the file keeps ModelMaterial's default.
      if (pbr.baseColorFactor.size() == 4) {
        out.base_colour = {pbr.baseColorFactor[0], pbr.baseColorFactor[1], pbr.baseColorFactor[2],
                           pbr.baseColorFactor[3]};
      }
      out.metallic = static_cast<float>(pbr.metallicFactor);
      out.roughness = static_cast<float>(pbr.roughnessFactor);
      if (material.emissiveFactor.size() == 3) {
        out.emissive = {material.emissiveFactor[0], material.emissiveFactor[1], material.emissiveFactor[2]};
      }
      const int texture = pbr.baseColorTexture.index;
      if (texture >= 0) {
        if (static_cast<std::size_t>(texture) >= model_.textures.size())
          reader_.fail("material \"" + out.name + "\" names a missing texture");
        out.base_colour_texture = texture;
      }
      model_.materials.push_back(std::move(out));
    }
    // Material 0 must exist, because read_node_meshes gives it to parts that name none.
    if (model_.materials.empty()) model_.materials.push_back(ModelMaterial{.name = "default"});
  }

  // The first skin becomes the skeleton, its joints reordered parents first.
  void read_skeleton() {
    // Without a skin node_joint_ stays empty, which read_clips and read_sockets test before
    // indexing it.
    if (gltf_.skins.empty()) return;
    if (gltf_.skins.size() > 1) reader_.fail("has " + std::to_string(gltf_.skins.size()) + " skins; one is read");
    const tinygltf::Skin& skin = gltf_.skins[0];
    if (skin.joints.empty() || skin.joints.size() > kMaxJoints) {
      reader_.fail("skin has " + std::to_string(skin.joints.size()) + " joints; 1 to " + std::to_string(kMaxJoints) +
                   " are read");
    }
    // Matrices the file leaves out count as identity.
    std::vector<glm::mat4> inverse_bind(skin.joints.size(), glm::mat4(1.0f));
    if (skin.inverseBindMatrices >= 0) {
      const std::vector<float> m = reader_.floats(skin.inverseBindMatrices, 16, "the skin's inverse bind matrices");
      if (m.size() != 16 * skin.joints.size()) reader_.fail("the skin's inverse bind matrices do not match its joints");
      for (std::size_t j = 0; j < skin.joints.size(); ++j)
        std::memcpy(glm::value_ptr(inverse_bind[j]), &m[16 * j], sizeof(glm::mat4));
    }
    // Until the last loop of this method, the table holds positions in the skin's joint list; that
    // loop changes them to final joint numbers. -1 marks a node that is not a joint.
    node_joint_.assign(gltf_.nodes.size(), -1);
    for (std::size_t j = 0; j < skin.joints.size(); ++j) {
      const int node = skin.joints[j];
      if (node < 0 || static_cast<std::size_t>(node) >= gltf_.nodes.size())
        reader_.fail("the skin names a missing joint node");
      // A repeated node would overwrite its first entry and leave two joints claiming one node.
      if (node_joint_[static_cast<std::size_t>(node)] != -1) reader_.fail("the skin names a joint twice");
      node_joint_[static_cast<std::size_t>(node)] = static_cast<int>(j);
    }
    // Depth among joints orders parents before children.
    std::vector<int> joint_parent_node(skin.joints.size(), -1);
    std::vector<int> depth(skin.joints.size(), 0);
    for (std::size_t j = 0; j < skin.joints.size(); ++j) {
      // Climbs past nodes that are not joints to the nearest one that is; -1 means the joint is a
      // root of the skeleton.
      int up = parent_[static_cast<std::size_t>(skin.joints[j])];
      while (up >= 0 && node_joint_[static_cast<std::size_t>(up)] < 0) up = parent_[static_cast<std::size_t>(up)];
      joint_parent_node[j] = up;
      // Counts the nodes from the joint's parent up to the top, so a joint comes out at least one
      // deeper than its parent.
      for (int a = up; a >= 0; a = parent_[static_cast<std::size_t>(a)]) ++depth[j];
    }
    std::vector<std::size_t> order(skin.joints.size());
    for (std::size_t j = 0; j < order.size(); ++j) order[j] = j;
    // Being stable, the sort leaves joints of equal depth in the skin's own order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return depth[a] < depth[b]; });
    skin_to_joint_.assign(skin.joints.size(), 0);
    // order goes from new number to old, and this table the other way: depths 1, 2, 0 give order
    // {2, 0, 1} and skin_to_joint_ {1, 2, 0}.
    for (std::size_t k = 0; k < order.size(); ++k) skin_to_joint_[order[k]] = static_cast<std::uint16_t>(k);
    for (std::size_t k = 0; k < order.size(); ++k) {
      const std::size_t j = order[k];
      const int node = skin.joints[j];
      const tinygltf::Node& gnode = gltf_.nodes[static_cast<std::size_t>(node)];
      Joint joint;
      // The made-up name uses the position in the skin's list, not the reordered number.
      joint.name = gnode.name.empty() ? "joint" + std::to_string(j) : gnode.name;
      joint.inverse_bind = inverse_bind[j];
      const int parent_node = joint_parent_node[j];
      if (parent_node >= 0) {
        // node_joint_ still holds skin positions here, hence the second lookup. The parent's new
        // number is lower than this joint's, as model_matrices needs.
        joint.parent = skin_to_joint_[static_cast<std::size_t>(node_joint_[static_cast<std::size_t>(parent_node)])];
        // Relative to the parent joint rather than the parent node, so the placement of nodes
        // between the two is folded into the rest pose.
        joint.rest = decompose(glm::inverse(global_[static_cast<std::size_t>(parent_node)]) *
                               global_[static_cast<std::size_t>(node)]);
      } else {
        // A root joint takes in the placement of all the nodes above it, as nothing else will
        // apply them.
        joint.rest = decompose(global_[static_cast<std::size_t>(node)]);
      }
      model_.skeleton.joints.push_back(std::move(joint));
    }
    // From here on the table gives final joint numbers, the form in which clips and sockets use
    // it.
    for (std::size_t n = 0; n < node_joint_.size(); ++n) {
      if (node_joint_[n] >= 0) node_joint_[n] = skin_to_joint_[static_cast<std::size_t>(node_joint_[n])];
    }
  }

  // Adds one ModelMesh for each part of the node's mesh. A mesh shared by two nodes is added
  // twice, and if unskinned, each copy is baked at its own node's placement.
  void read_node_meshes(int n) {
    const tinygltf::Node& node = gltf_.nodes[static_cast<std::size_t>(n)];
    if (node.mesh < 0) return;
    if (static_cast<std::size_t>(node.mesh) >= gltf_.meshes.size())
      reader_.fail("node \"" + node.name + "\" names a missing mesh");
    const bool skinned = node.skin >= 0;
    // read_skeleton accepts a single skin, so 0 is the only number that can be meant.
    if (skinned && node.skin != 0) reader_.fail("node \"" + node.name + "\" names a missing skin");
    // Skinned vertices stay as stored, since the joints place them and glTF ignores the mesh
    // node's own placement. Others are moved into model space for good.
    const glm::mat4 place = skinned ? glm::mat4(1.0f) : global_[static_cast<std::size_t>(n)];
    // Keeps normals square to the surface under uneven scale: with x doubled, (1, 1, 0) becomes
    // (0.5, 1, 0), which is then brought to unit length.
    const glm::mat3 normal_place = glm::inverseTranspose(glm::mat3(place));
    const tinygltf::Mesh& mesh = gltf_.meshes[static_cast<std::size_t>(node.mesh)];
    for (std::size_t p = 0; p < mesh.primitives.size(); ++p) {
      const tinygltf::Primitive& primitive = mesh.primitives[p];
      const std::string what = "mesh \"" + mesh.name + "\" part " + std::to_string(p);
      // -1 is a mode left unset, which glTF takes as triangles.
      if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1)
        reader_.fail(what + " is not made of triangles");
      ModelMesh out;
      out.name = mesh.name;
      out.skinned = skinned;
      out.material = primitive.material < 0 ? 0 : primitive.material;
      if (static_cast<std::size_t>(out.material) >= model_.materials.size())
        reader_.fail(what + " names a missing material");
      // Gives the accessor number for an attribute, or -1 when the part lacks it.
      const auto attribute = [&](const char* key) {
        const auto it = primitive.attributes.find(key);
        return it == primitive.attributes.end() ? -1 : it->second;
      };
      const int position = attribute("POSITION");
      const int normal = attribute("NORMAL");
      if (position < 0) reader_.fail(what + " has no positions");
      if (normal < 0) reader_.fail(what + " has no normals");
      const std::vector<float> positions = reader_.floats(position, 3, what + " positions");
      const std::vector<float> normals = reader_.floats(normal, 3, what + " normals");
      const std::size_t count = positions.size() / 3;
      if (normals.size() != positions.size())
        reader_.fail(what + " has " + std::to_string(normals.size() / 3) + " normals for " + std::to_string(count) +
                     " positions");
      out.vertices.resize(count);
      for (std::size_t v = 0; v < count; ++v) {
        ModelVertex& vertex = out.vertices[v];
        vertex.position =
            glm::vec3(place * glm::vec4(positions[3 * v], positions[3 * v + 1], positions[3 * v + 2], 1.0f));
        const glm::vec3 nrm = normal_place * glm::vec3(normals[3 * v], normals[3 * v + 1], normals[3 * v + 2]);
        const float length = glm::length(nrm);
        // Stops the division below from producing infinities or NaN.
        if (length < 1e-6f) reader_.fail(what + " has a normal of zero length");
        vertex.normal = nrm / length;
      }
      // Texture coordinates are optional; without them each vertex keeps its default uv.
      if (const int uv = attribute("TEXCOORD_0"); uv >= 0) {
        const std::vector<float> uvs = reader_.floats(uv, 2, what + " texture coordinates");
        if (uvs.size() / 2 != count) reader_.fail(what + " has texture coordinates for a different number of vertices");
        for (std::size_t v = 0; v < count; ++v) out.vertices[v].uv = {uvs[2 * v], uvs[2 * v + 1]};
      }
      const int joints = attribute("JOINTS_0");
      const int weights = attribute("WEIGHTS_0");
      // Joints and weights on a node without a skin are ignored.
      if (skinned) {
        if (joints < 0 || weights < 0) reader_.fail(what + " is skinned but has no joints and weights");
        read_skin_weights(joints, weights, what, out);
      }
      if (primitive.indices >= 0) {
        const std::vector<std::uint32_t> indices = reader_.uints(primitive.indices, 1, what + " indices");
        for (std::uint32_t i : indices) {
          // Checked for each index, so none in the finished mesh points outside its vertices.
          if (i >= count) reader_.fail(what + " has an index past its " + std::to_string(count) + " vertices");
        }
        out.indices = indices;
      } else {
        // Without indices the vertices are used in order, 0, 1, 2 for the first triangle and 3, 4,
        // 5 for the next.
        out.indices.resize(count);
        for (std::size_t i = 0; i < count; ++i) out.indices[i] = static_cast<std::uint32_t>(i);
      }
      // Also refuses an empty part, so each mesh kept has at least one triangle.
      if (out.indices.empty() || out.indices.size() % 3 != 0) reader_.fail(what + " does not hold whole triangles");
      model_.meshes.push_back(std::move(out));
    }
  }

  // Gives each vertex its four joints and weights. The file's joint numbers are positions in the
  // skin's list, so they pass through skin_to_joint_ to match the reordered skeleton.
  void read_skin_weights(int joints, int weights, const std::string& what, ModelMesh& out) {
    const std::vector<std::uint32_t> j = reader_.uints(joints, 4, what + " joints");
    const std::vector<float> w = reader_.floats(weights, 4, what + " weights");
    if (j.size() != out.vertices.size() * 4 || w.size() != j.size())
      reader_.fail(what + " has joints or weights for a different number of vertices");
    const std::size_t joint_count = skin_to_joint_.size();
    for (std::size_t v = 0; v < out.vertices.size(); ++v) {
      ModelVertex& vertex = out.vertices[v];
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) {
        const std::uint32_t joint = j[4 * v + static_cast<std::size_t>(k)];
        const float weight = w[4 * v + static_cast<std::size_t>(k)];
        if (weight < 0.0f) reader_.fail(what + " has a negative skin weight");
        // A joint number counts only when its weight is above zero; an unused slot may hold any
        // number and is stored as joint 0, so it never indexes the table.
        if (weight > 0.0f && joint >= joint_count)
          reader_.fail(what + " names joint " + std::to_string(joint) + " of " + std::to_string(joint_count));
        vertex.joints[k] = weight > 0.0f ? skin_to_joint_[joint] : 0;
        vertex.weights[k] = weight;
        sum += weight;
      }
      // Guards the division: weights 0.6, 0.2, 0, 0 sum to 0.8 and become 0.75, 0.25, 0, 0, but a
      // sum near zero has nothing to scale.
      if (sum < 1e-4f) reader_.fail(what + " has a vertex with no skin weight");
      vertex.weights /= sum;  // exporters round; the shader needs a sum of one
    }
  }

  // Reads each animation into a clip, keeping only channels that move a joint. An animation with
  // none still becomes a clip, with no channels and whatever duration AnimationClip starts with.
  void read_clips() {
    for (const tinygltf::Animation& animation : gltf_.animations) {
      AnimationClip clip;
      clip.name = animation.name;
      const std::string what = "animation \"" + animation.name + "\"";
      for (const tinygltf::AnimationChannel& channel : animation.channels) {
        // These channels drive morph targets, not a node's placement.
        if (channel.target_path == "weights") continue;
        if (channel.target_node < 0 || static_cast<std::size_t>(channel.target_node) >= gltf_.nodes.size()) {
          reader_.fail(what + " moves a missing node");
        }
        const int joint = node_joint_.empty() ? -1 : node_joint_[static_cast<std::size_t>(channel.target_node)];
        if (joint < 0) continue;  // only the skeleton is animated
        if (channel.sampler < 0 || static_cast<std::size_t>(channel.sampler) >= animation.samplers.size())
          reader_.fail(what + " names a missing sampler");
        const tinygltf::AnimationSampler& sampler = animation.samplers[static_cast<std::size_t>(channel.sampler)];
        ClipChannel out;
        out.joint = joint;
        // Translation and scale have three numbers per key; the rotation branch raises this to
        // four.
        int components = 3;
        if (channel.target_path == "translation") {
          out.path = ChannelPath::translation;
        } else if (channel.target_path == "rotation") {
          out.path = ChannelPath::rotation;
          components = 4;
        } else if (channel.target_path == "scale") {
          out.path = ChannelPath::scale;
        } else {
          reader_.fail(what + " animates \"" + channel.target_path + "\"");
        }
        if (sampler.interpolation == "STEP") {
          out.interpolation = Interpolation::step;
        } else if (sampler.interpolation.empty() || sampler.interpolation == "LINEAR") {
          out.interpolation = Interpolation::linear;
        } else {
          // CUBICSPLINE, for one, stores tangents beside each value, so its output would not line
          // up one value to one key.
          reader_.fail(what + " uses " + sampler.interpolation + " interpolation; STEP and LINEAR are read");
        }
        out.times = reader_.floats(sampler.input, 1, what + " key times");
        const std::vector<float> values = reader_.floats(sampler.output, components, what + " key values");
        // sample reads the first and last key outright and uses one index for times and values, so
        // there must be at least one key and a value for each.
        if (out.times.empty() || values.size() != out.times.size() * static_cast<std::size_t>(components)) {
          reader_.fail(what + " has key values that do not match its key times");
        }
        for (std::size_t k = 1; k < out.times.size(); ++k) {
          // The binary search in sample needs rising times. Equal neighbours pass, which makes a
          // sudden jump.
          if (out.times[k] < out.times[k - 1]) reader_.fail(what + " has key times that go backwards");
        }
        // The times are known to be in order by now, so testing the first covers them all.
        if (out.times.front() < 0.0f) reader_.fail(what + " has a key before time 0");
        for (std::size_t k = 0; k < out.times.size(); ++k) {
          // Three-number keys leave w at 0; sample_clip drops it again for translation and scale.
          glm::vec4 v(0.0f);
          for (int c = 0; c < components; ++c)
            v[c] = values[k * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)];
          out.values.push_back(v);
        }
        // The clip lasts until the latest key among the kept channels: ends at 0.8 and 1.2 give
        // 1.2.
        clip.duration = std::max(clip.duration, out.times.back());
        clip.channels.push_back(std::move(out));
      }
      model_.clips.push_back(std::move(clip));
    }
  }

  // Turns nodes without a mesh whose names start with the prefix into named mounting points:
  // "socket_weapon" becomes "weapon", the name SocketAttachment looks for by default.
  void read_sockets() {
    constexpr std::string_view prefix = "socket_";
    for (std::size_t n = 0; n < gltf_.nodes.size(); ++n) {
      const tinygltf::Node& node = gltf_.nodes[n];
      if (node.mesh >= 0 || node.name.compare(0, prefix.size(), prefix) != 0) continue;
      ModelSocket socket;
      socket.name = node.name.substr(prefix.size());
      // The climb starts at the parent, so a socket node that is itself a joint is tied to the
      // joint above it.
      int up = parent_[n];
      while (up >= 0 && (node_joint_.empty() || node_joint_[static_cast<std::size_t>(up)] < 0))
        up = parent_[static_cast<std::size_t>(up)];
      if (up >= 0) {
        socket.joint = node_joint_[static_cast<std::size_t>(up)];
        // Relative to the joint, so multiplying by the joint's current matrix makes the socket
        // follow the pose.
        socket.placement = glm::inverse(global_[static_cast<std::size_t>(up)]) * global_[n];
      } else {
        // With no joint above, the placement is in model space and the socket does not move with
        // the pose.
        socket.placement = global_[n];
      }
      model_.sockets.push_back(std::move(socket));
    }
  }

  // Boxes in the stored vertex positions. For a skinned mesh that is the shape before posing, so a
  // moving limb can reach outside it. The starting values are the extremes the wrong way round, so
  // the first vertex replaces both.
  void bounds() {
    glm::vec3 lo(std::numeric_limits<float>::max());
    glm::vec3 hi(std::numeric_limits<float>::lowest());
    for (const ModelMesh& mesh : model_.meshes) {
      for (const ModelVertex& v : mesh.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
      }
    }
    model_.bounds_min = lo;
    model_.bounds_max = hi;
  }

  const Gltf& gltf_;
  Reader reader_;
  // A reference, so the caller's string must live until build returns.
  const std::string& name_;
  Model model_;
  // By node number: the parent node, or -1 for a root.
  std::vector<int> parent_;
  // By node number: the node's placement in model space.
  std::vector<glm::mat4> global_;
  // By node number: its joint, or -1; empty when the file has no skin.
  std::vector<int> node_joint_;
  // By position in the skin's joint list: the joint's number in the skeleton, where parents come
  // first.
  std::vector<std::uint16_t> skin_to_joint_;
};

}  // namespace

Model decode_model(std::span<const std::uint8_t> bytes, const std::string& display_name) {
  check_container(bytes, display_name);
  Gltf gltf;
  tinygltf::TinyGLTF parser;
  std::string error;
  std::string warning;
  if (!parser.LoadBinaryFromMemory(&gltf, &error, &warning, bytes.data(), static_cast<unsigned int>(bytes.size()))) {
    std::string problem = error.empty() ? "cannot be read" : error;
    // The parser's text can run over several lines, while an AssetError message is meant to be
    // one.
    std::replace(problem.begin(), problem.end(), '\n', ' ');
    while (!problem.empty() && problem.back() == ' ') problem.pop_back();
    throw AssetError(display_name, "is not a valid glTF binary: " + problem);
  }
  // The builder only refers to gltf, which must stay alive through build; the Model returned holds
  // its own copies.
  return ModelBuilder(gltf, display_name).build();
}

Model load_model(const std::filesystem::path& file, const std::string& display_name) {
  const std::optional<std::vector<std::uint8_t>> bytes = read_file_bytes(file);
  // A missing file, a folder and a failed read all end up here with the same message.
  if (!bytes) throw AssetError(display_name, "cannot be opened");
  return decode_model(*bytes, display_name);
}

}  // namespace eng
