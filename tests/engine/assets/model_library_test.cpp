// The model library: a model's "_low" sibling becomes its low-detail version, read by the same
// rules, and one that the model's skins could not pose is refused with one line naming it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/asset_error.h"
#include "engine/assets/gltf_writer.h"
#include "engine/assets/model_library.h"
#include "support/scratch_folder.h"

namespace eng {
namespace {

// A two-joint arm, one skinned triangle on each joint; `shift` moves the forearm's joint.
Model arm(const std::string& name, float shift = 0.0f) {
  Model model;
  model.name = name;
  model.materials.push_back({.name = "cloth", .base_colour = {0.2f, 0.3f, 0.1f, 1.0f}});
  Joint root;
  root.name = "root";
  Joint forearm;
  forearm.name = "forearm";
  forearm.parent = 0;
  // The shift goes into the rest pose and, negated, into the inverse bind, so the skeleton stays
  // consistent with itself: 0.25 gives a joint at y = 1.25 and an inverse of -1.25.
  forearm.rest.translation = {0.0f, 1.0f + shift, 0.0f};
  forearm.inverse_bind = glm::translate(glm::mat4(1.0f), {0.0f, -1.0f - shift, 0.0f});
  model.skeleton.joints = {root, forearm};
  ModelMesh mesh;
  mesh.name = "arm";
  mesh.skinned = true;
  for (int i = 0; i < 6; ++i) {
    ModelVertex v;
    // Each group of three makes a right triangle, the second one unit higher: (0,0), (1,0), (0,1),
    // then (0,1), (1,1), (0,2). i / 3 is also the joint that carries the triangle.
    v.position = {static_cast<float>(i % 3 == 1), static_cast<float>(i / 3) + static_cast<float>(i % 3 == 2), 0.0f};
    v.normal = {0.0f, 0.0f, 1.0f};
    v.joints = {static_cast<std::uint16_t>(i / 3), 0, 0, 0};
    v.weights = {1.0f, 0.0f, 0.0f, 0.0f};
    mesh.vertices.push_back(v);
    mesh.indices.push_back(static_cast<std::uint32_t>(i));
  }
  model.meshes.push_back(mesh);
  return model;
}

class ModelLibraryTest : public ::testing::Test {
 protected:
  void write(const std::string& path, const Model& model) {
    const std::vector<std::uint8_t> bytes = encode_glb(model);
    folder_.write(path, std::string(bytes.begin(), bytes.end()));
  }
  // Must stay above library_: members are built in the order they are declared, and the library
  // takes its path from this folder.
  testing_support::ScratchFolder folder_{"model-library"};
  ModelLibrary library_{folder_.path()};
};

TEST_F(ModelLibraryTest, LinksTheLowSiblingAsTheLowDetailVersionAndSharesIt) {
  write("models/arm.glb", arm("arm"));
  write("models/arm_low.glb", arm("arm_low"));
  write("models/stick.glb", arm("stick"));
  // Asking for the main model is enough to load the sibling too. The later request for the sibling
  // by its own path must return the very same object, which the pointer comparison checks.
  const auto model = library_.get("models/arm.glb");
  ASSERT_NE(model->low_detail, nullptr);
  EXPECT_EQ(model->low_detail, library_.get("models/arm_low.glb")) << "read twice instead of shared";
  // No "arm_low_low" file exists, so the chain ends after one level.
  EXPECT_EQ(model->low_detail->low_detail, nullptr);
  EXPECT_EQ(library_.get("models/stick.glb")->low_detail, nullptr) << "a model without a sibling has no low detail";
}

struct BadSibling {
  const char* what;
  std::string bytes;  // empty: a model on a skeleton posed differently
  const char* message;
};

// WithParamInterface adds the parameter without a second ::testing::Test base, which TestWithParam
// would bring in beside the fixture's own.
class ModelLibraryRefusal : public ModelLibraryTest, public ::testing::WithParamInterface<BadSibling> {};

TEST_P(ModelLibraryRefusal, StopsWithOneLineNamingTheSibling) {
  write("models/arm.glb", arm("arm"));
  if (GetParam().bytes.empty()) {
    write("models/arm_low.glb", arm("arm_low", 0.25f));
  } else {
    folder_.write("models/arm_low.glb", GetParam().bytes);
  }
  try {
    // Only the main model is requested, and it is sound by itself, so a bad sibling has to stop
    // the whole load instead of being dropped quietly.
    library_.get("models/arm.glb");
    FAIL() << GetParam().what << " was accepted";
  } catch (const AssetError& e) {
    const std::string message = e.what();
    // The message gives the path under assets/, not the file's real place in the scratch folder.
    EXPECT_EQ(message.rfind("assets/models/arm_low.glb: ", 0), 0u) << message;
    EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

// Test names are chosen by position, so the order of the cases matters, and a third case would
// need a name of its own because names must be unique.
INSTANTIATE_TEST_SUITE_P(
    Siblings, ModelLibraryRefusal,
    ::testing::Values(BadSibling{"another bind pose", "", "is not on the skeleton of assets/models/arm.glb"},
                      BadSibling{"a file that is not a model", std::string("not a glb file at all"), ""}),
    [](const auto& info) { return info.index == 0 ? std::string("OtherSkeleton") : std::string("Unreadable"); });

}  // namespace
}  // namespace eng
