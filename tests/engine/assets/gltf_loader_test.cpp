// glTF binary models: what the writer writes the loader reads back (meshes, materials, textures,
// skeleton, clips, sockets), and files that are cut short or break the rules are refused with one
// line naming the file and what is wrong.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/asset_error.h"
#include "engine/assets/gltf_loader.h"
#include "engine/assets/gltf_writer.h"

namespace eng {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A two-joint arm: a root and a forearm, one skinned quad pair, a texture, one clip, a socket.
Model small_model() {
  Model model;
  model.materials.push_back({.name = "skin", .base_colour = {0.8f, 0.6f, 0.5f, 1.0f}, .base_colour_texture = 0});
  model.materials.push_back({.name = "cloth", .base_colour = {0.2f, 0.3f, 0.1f, 1.0f}});
  PixelImage texture(2, 2);
  texture.set(1, 0, {255, 0, 0, 255});
  model.textures.push_back(texture);
  Joint root;
  root.name = "root";
  model.skeleton.joints.push_back(root);
  Joint forearm;
  forearm.name = "forearm";
  forearm.parent = 0;
  forearm.rest.translation = {0.0f, 1.0f, 0.0f};
  // The forearm rests at y = 1, so its inverse bind moves by -1 to take model space into joint
  // space.
  forearm.inverse_bind = glm::translate(glm::mat4(1.0f), {0.0f, -1.0f, 0.0f});
  model.skeleton.joints.push_back(forearm);
  ModelMesh mesh;
  mesh.name = "arm";
  mesh.skinned = true;
  // Corners 0 to 3 land at (0,0), (1,0), (0,2) and (1,2). Joint i / 2 ties the lower two to the
  // root and the upper two to the forearm, so a mix-up of joints shows in the vertices.
  for (int i = 0; i < 4; ++i) {
    ModelVertex v;
    v.position = {static_cast<float>(i % 2), static_cast<float>(i / 2) * 2.0f, 0.0f};
    v.normal = {0.0f, 0.0f, 1.0f};
    v.uv = {static_cast<float>(i % 2), static_cast<float>(i / 2)};
    v.joints = {i / 2, 0, 0, 0};
    v.weights = {1.0f, 0.0f, 0.0f, 0.0f};
    mesh.vertices.push_back(v);
  }
  // Both triangles run counterclockwise seen from +z, which agrees with the normals.
  mesh.indices = {0, 1, 3, 0, 3, 2};
  model.meshes.push_back(mesh);
  ModelMesh plate;
  plate.name = "plate";
  plate.material = 1;
  plate.vertices = mesh.vertices;
  // Assigning a fresh vertex puts uv, joints and weights back to their defaults, so the plate is a
  // plain unskinned mesh. The shift by one along z also gives the model some depth for the bounds
  // check.
  for (ModelVertex& v : plate.vertices) v = {.position = v.position + glm::vec3(0, 0, 1), .normal = v.normal};
  plate.indices = mesh.indices;
  model.meshes.push_back(plate);
  AnimationClip wave;
  wave.name = "wave";
  wave.duration = 1.0f;
  // Keys are quaternions stored x, y, z, w: from no turn to a quarter turn about z in one second.
  wave.channels.push_back({.joint = 1,
                           .path = ChannelPath::rotation,
                           .interpolation = Interpolation::linear,
                           .times = {0.0f, 1.0f},
                           .values = {{0, 0, 0, 1}, {0, 0, 0.7071068f, 0.7071068f}}});
  model.clips.push_back(wave);
  model.sockets.push_back(
      {.name = "grip", .joint = 1, .placement = glm::translate(glm::mat4(1.0f), {0.0f, 0.5f, 0.0f})});
  // Joint -1 is no index into the skeleton, so this socket covers the case of one that hangs on no
  // joint.
  model.sockets.push_back(
      {.name = "muzzle", .joint = -1, .placement = glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, -2.0f})});
  return model;
}

// Numbers in a .glb are stored low byte first. There is no bounds check here, so at + 3 must lie
// inside b.
std::uint32_t le32(const Bytes& b, std::size_t at) {
  return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
         std::uint32_t{b[at + 3]} << 24;
}

// The inverse of le32(): 0x01020304 is stored as 04 03 02 01. It overwrites four bytes that must
// already exist and never grows b.
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Rewrites the JSON chunk of a .glb, keeping its binary chunk.
Bytes with_json(const Bytes& glb, const std::function<void(nlohmann::json&)>& change) {
  // A .glb opens with a 12-byte header, followed by the first chunk's length at 12 and its type at
  // 16, so the JSON text starts at 20.
  const std::uint32_t json_length = le32(glb, 12);
  nlohmann::json doc = nlohmann::json::parse(glb.begin() + 20, glb.begin() + 20 + json_length);
  change(doc);
  // glTF wants chunks to be a multiple of four bytes long, and trailing spaces mean nothing to
  // JSON, so 101 bytes of text are padded to 104.
  std::string text = doc.dump();
  while (text.size() % 4) text += ' ';
  // Sized once and filled in place: growing it by inserts trips a false array-bounds warning of
  // GCC 12 at -O3.
  const auto binary = glb.begin() + 20 + json_length;
  // Everything from the end of the old JSON is carried over as it stands, the binary chunk's own
  // length and type included, so only the JSON part changes size.
  Bytes out(20 + text.size() + static_cast<std::size_t>(glb.end() - binary));
  // The first 20 bytes keep the magic, the version and the chunk type. The two lengths among them
  // are still the old ones until they are patched below.
  auto at = std::copy(glb.begin(), glb.begin() + 20, out.begin());
  at = std::copy(text.begin(), text.end(), at);
  std::copy(binary, glb.end(), at);
  // The length at 8 covers the whole file, the one at 12 only the padded JSON. With either left
  // stale, a changed model could be refused for its lengths and not for the change under test.
  put32(out, 8, static_cast<std::uint32_t>(out.size()));
  put32(out, 12, static_cast<std::uint32_t>(text.size()));
  return out;
}

TEST(GltfModel, ReadsBackWhatTheWriterWrites) {
  const Model original = small_model();
  const Bytes glb = encode_glb(original);
  EXPECT_EQ(glb, encode_glb(original)) << "the same model must give the same bytes";
  const Model model = decode_model(glb, "arm.glb");

  // Sizes are asserted rather than expected, because the checks that follow index into the vectors
  // and must not run on a shorter one.
  ASSERT_EQ(model.meshes.size(), 2u);
  EXPECT_TRUE(model.meshes[0].skinned);
  EXPECT_FALSE(model.meshes[1].skinned);
  EXPECT_EQ(model.meshes[0].indices, original.meshes[0].indices);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(model.meshes[0].vertices[i].position, original.meshes[0].vertices[i].position);
    EXPECT_EQ(model.meshes[0].vertices[i].joints, original.meshes[0].vertices[i].joints);
    EXPECT_FLOAT_EQ(model.meshes[0].vertices[i].weights.x, 1.0f);
    EXPECT_EQ(model.meshes[1].vertices[i].position, original.meshes[1].vertices[i].position);
  }
  ASSERT_EQ(model.materials.size(), 2u);
  EXPECT_EQ(model.materials[1].name, "cloth");
  EXPECT_EQ(model.materials[1].base_colour, original.materials[1].base_colour);
  EXPECT_EQ(model.materials[0].base_colour_texture, 0);
  ASSERT_EQ(model.textures.size(), 1u);
  EXPECT_EQ(model.textures[0].rgba, original.textures[0].rgba);

  ASSERT_EQ(model.skeleton.joints.size(), 2u);
  EXPECT_EQ(model.skeleton.find("forearm"), 1);
  EXPECT_EQ(model.skeleton.joints[1].parent, 0);
  EXPECT_EQ(model.skeleton.joints[1].rest.translation, glm::vec3(0.0f, 1.0f, 0.0f));
  EXPECT_EQ(model.skeleton.joints[1].inverse_bind, original.skeleton.joints[1].inverse_bind);

  const AnimationClip* wave = model.find_clip("wave");
  ASSERT_NE(wave, nullptr);
  EXPECT_FLOAT_EQ(wave->duration, 1.0f);
  ASSERT_EQ(wave->channels.size(), 1u);
  EXPECT_EQ(wave->channels[0].joint, 1);
  EXPECT_EQ(wave->channels[0].path, ChannelPath::rotation);
  EXPECT_EQ(wave->channels[0].values, original.clips[0].channels[0].values);

  const ModelSocket* grip = model.find_socket("grip");
  ASSERT_NE(grip, nullptr);
  EXPECT_EQ(grip->joint, 1);
  EXPECT_EQ(grip->placement, original.sockets[0].placement);
  const ModelSocket* muzzle = model.find_socket("muzzle");
  ASSERT_NE(muzzle, nullptr);
  EXPECT_EQ(muzzle->joint, -1);
  // small_model() never sets the bounds, so these come from decoding. The arm spans x 0 to 1 and y
  // 0 to 2 at z = 0 and the plate repeats that at z = 1, so both meshes must be counted to reach
  // (1, 2, 1).
  EXPECT_EQ(model.bounds_min, glm::vec3(0.0f, 0.0f, 0.0f));
  EXPECT_EQ(model.bounds_max, glm::vec3(1.0f, 2.0f, 1.0f));
}

// Joints listed children first come out parents first, with the vertices' joint numbers following.
TEST(GltfModel, OrdersJointsParentsFirst) {
  const Bytes glb = with_json(encode_glb(small_model()), [](nlohmann::json& doc) {
    // Only the list in the JSON is swapped. The joint numbers in the binary chunk stay as written,
    // so the decoder has to renumber them when it sorts the joints.
    doc["skins"][0]["joints"] = {1, 0};
  });
  // The skin's joint 0 is now the forearm node, so the inverse binds swap with it.
  const Model model = decode_model(glb, "arm.glb");
  ASSERT_EQ(model.skeleton.joints.size(), 2u);
  EXPECT_EQ(model.skeleton.joints[0].name, "root");
  EXPECT_EQ(model.skeleton.joints[1].name, "forearm");
  EXPECT_EQ(model.skeleton.joints[1].parent, 0);
  // Vertices 0 and 1 named skin joint 0, the forearm node, which is joint 1 now.
  EXPECT_EQ(model.meshes[0].vertices[0].joints.x, 1);
  // Vertices 2 and 3 named skin joint 1, which is now the root node and comes out as joint 0.
  EXPECT_EQ(model.meshes[0].vertices[2].joints.x, 0);
}

// One way to break a good file: make() receives the encoded small_model() and returns the damaged
// bytes, and problem is a piece of text the error has to contain. The label appears in failures
// and, cleaned up, in the test's name.
struct BadModel {
  const char* label;
  std::function<Bytes(const Bytes&)> make;
  const char* problem;
};

class GltfRefusal : public ::testing::TestWithParam<BadModel> {};

TEST_P(GltfRefusal, NamesTheFileAndTheProblemOnOneLine) {
  const Bytes bad = GetParam().make(encode_glb(small_model()));
  try {
    // Only an AssetError is caught. Any other exception leaves the test body and fails the case,
    // so a JSON library error must not slip through the decoder unconverted.
    decode_model(bad, "assets/models/enemy.glb");
    FAIL() << "accepted " << GetParam().label;
  } catch (const AssetError& e) {
    const std::string message = e.what();
    // Searching backwards from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(message.rfind("assets/models/enemy.glb: ", 0), 0u) << message;
    EXPECT_NE(message.find(GetParam().problem), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

// size must not be larger than b.size(), or the range would run past the end.
Bytes cut(const Bytes& b, std::size_t size) { return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(size)); }

// The three cuts land in different regions: 10 bytes end inside the 12-byte header, 64 end after
// the chunk header at 12 to 19 but inside the JSON, and 100 bytes off the end leave the binary
// chunk incomplete.
INSTANTIATE_TEST_SUITE_P(
    Files, GltfRefusal,
    ::testing::Values(
        BadModel{"empty", [](const Bytes&) { return Bytes{}; }, "is not a glTF binary"},
        BadModel{"a PNG", [](const Bytes&) { return Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 0}; },
                 "is not a glTF binary"},
        BadModel{"cut in the header", [](const Bytes& g) { return cut(g, 10); }, "cut short"},
        BadModel{"cut in the JSON", [](const Bytes& g) { return cut(g, 64); }, "cut short"},
        BadModel{"cut in the binary chunk", [](const Bytes& g) { return cut(g, g.size() - 100); }, "cut short"},
        BadModel{"version 1",
                 [](const Bytes& g) {
                   Bytes b = g;
                   // The version follows the four magic bytes, low byte first, so this one byte
                   // turns 2 into 1.
                   b[4] = 1;
                   return b;
                 },
                 "version 1"},
        BadModel{"JSON garbage",
                 [](const Bytes& g) {
                   Bytes b = g;
                   // Byte 20 is the JSON's opening brace. The lengths stay right, so it is the
                   // parse that fails.
                   b[20] = '#';
                   return b;
                 },
                 "is not a valid glTF binary"},
        BadModel{"an index past the vertices",
                 [](const Bytes& g) {
                   return with_json(g, [](nlohmann::json& d) {
                     // The normals accessor holds three floats per vertex, not single whole
                     // numbers, so it cannot serve as an index list.
                     d["meshes"][0]["primitives"][0]["indices"] =
                         d["meshes"][1]["primitives"][0]["attributes"]["NORMAL"];
                   });
                 },
                 "indices"},
        BadModel{"no normals",
                 [](const Bytes& g) {
                   // glTF itself lets a primitive leave out its normals; this loader requires
                   // them.
                   return with_json(
                       g, [](nlohmann::json& d) { d["meshes"][0]["primitives"][0]["attributes"].erase("NORMAL"); });
                 },
                 "has no normals"},
        BadModel{"lines, not triangles",
                 [](const Bytes& g) {
                   // Mode 1 means lines in glTF; triangles are mode 4, which is also the default
                   // when the field is absent.
                   return with_json(g, [](nlohmann::json& d) { d["meshes"][0]["primitives"][0]["mode"] = 1; });
                 },
                 "is not made of triangles"},
        BadModel{
            "an accessor past its view",
            [](const Bytes& g) { return with_json(g, [](nlohmann::json& d) { d["accessors"][2]["count"] = 4000; }); },
            "mesh \"arm\""},
        BadModel{"a joint number past the skin",
                 [](const Bytes& g) {
                   return with_json(g, [](nlohmann::json& d) {
                     // One joint is left while the upper vertices still name joint 1, hence "joint
                     // 1 of 1". The inverse binds are erased as well, so that two matrices for one
                     // joint cannot be the reason for the refusal.
                     d["skins"][0]["joints"] = {0};
                     d["skins"][0].erase("inverseBindMatrices");
                   });
                 },
                 "names joint 1 of 1"},
        BadModel{
            "a node loop",
            [](const Bytes& g) { return with_json(g, [](nlohmann::json& d) { d["nodes"][1]["children"] = {0}; }); },
            "node"},
        BadModel{"cubic keys",
                 [](const Bytes& g) {
                   return with_json(g, [](nlohmann::json& d) {
                     // CUBICSPLINE is legal glTF, with two tangents stored beside each value, but
                     // the loader is expected to turn it down and name the clip.
                     d["animations"][0]["samplers"][0]["interpolation"] = "CUBICSPLINE";
                   });
                 },
                 "animation \"wave\""}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores here, so "a PNG" becomes "a_PNG".
      // Labels must still differ after the replacement, because test names have to be unique.
      std::string name = info.param.label;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

}  // namespace
}  // namespace eng
