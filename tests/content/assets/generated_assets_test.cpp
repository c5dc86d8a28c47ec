// The committed models, pictures and sounds: they are what the generators write, byte for byte; every
// model is closed with outward normals and whole skin weights; the people carry the clips and
// sockets the game asks for; every picture the game names is there and reads.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <glm/geometric.hpp>

#include "content/data/game_config.h"
#include "engine/assets/gltf_loader.h"
#include "engine/assets/image_library.h"
#include "engine/assets/model_library.h"
#include "engine/assets/png_image.h"
#include "kit/player/control_settings.h"

namespace {

namespace fs = std::filesystem;

fs::path assets() { return content::default_assets_dir(); }

// Directory walks come in no fixed order, so the list is sorted, and its paths are relative to
// root with forward slashes; two folders holding the same files then give equal lists. A root that
// does not exist leaves the error code set and gives an empty list instead of an exception, so
// callers have to check for empty themselves.
std::vector<std::string> files_below(const fs::path& root, const std::string& extension) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_regular_file() && it->path().extension() == extension)
      out.push_back(fs::relative(it->path(), root).generic_string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, which then differs from a written file that has content.
std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives the program's exit code, 0 to 255, or -1 when it could not be started, could not be waited
// for or was ended by a signal. Standard output goes to /dev/null; standard error stays connected,
// so a generator's complaint still shows in the test log.
int run_quietly(const fs::path& program, const std::vector<std::string>& arguments) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  // words owns the text that argv points into. It has to be complete before the first pointer is
  // taken, because a later insertion could move the strings and leave argv dangling.
  std::vector<std::string> words{program.string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  // posix_spawn finds the end of the argument list by this null pointer.
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn, unlike posix_spawnp, does not search PATH, so the program must be given by its
  // path. It returns an error number rather than setting errno, and zero means started.
  const int spawned = posix_spawn(&pid, words[0].c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  // WEXITSTATUS has a meaning only after a normal exit, hence the WIFEXITED check first; a crash
  // becomes -1 and cannot pass for the code 0.
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// One generator and what to compare after running it. Each compared folder is looked up under the
// same relative name in assets/ and in the scratch output, so output has to be chosen such that
// the two trees line up.
struct Generator {
  const char* program;
  const char* output;                                        // the folder below assets/ the generator's argument names
  std::vector<std::pair<std::string, std::string>> folders;  // compared folder, extension
};

class GeneratedFiles : public ::testing::TestWithParam<Generator> {};

// Hand edits would be lost at the next run, and a file the generator no longer writes is stale.
TEST_P(GeneratedFiles, MatchWhatTheGeneratorWritesByteForByte) {
  const Generator& g = GetParam();
  const fs::path program = fs::path(KORVALENT_TEST_BINARY_DIR) / "tools" / g.program;
  if (!fs::exists(program)) GTEST_SKIP() << g.program << " is not built in " << KORVALENT_TEST_BINARY_DIR;
  // The process id keeps test processes running side by side out of each other's output, and the
  // removal clears what an earlier process with the same id may have left; a leftover file would
  // otherwise count as written.
  const fs::path out = fs::path(::testing::TempDir()) / (std::string(g.program) + "_" + std::to_string(::getpid()));
  fs::remove_all(out);
  ASSERT_EQ(run_quietly(program, {(out / g.output).string()}), 0);
  for (const auto& [folder, extension] : g.folders) {
    // For modelgen the program is told to write to out/models, and assets/models is compared with
    // out/models. For texturegen output is empty, so it gets the root itself and both textures and
    // sprites are looked for below it.
    const fs::path committed = assets() / folder;
    const fs::path written = out / folder;
    const std::vector<std::string> names = files_below(written, extension);
    // Without this, a generator that writes nothing would agree with an empty committed folder.
    ASSERT_FALSE(names.empty()) << folder;
    // Comparing whole lists catches both directions: a committed file the generator no longer
    // writes, and a written file nobody committed.
    EXPECT_EQ(files_below(committed, extension), names)
        << "assets/" << folder << " holds other files than " << g.program << " writes";
    for (const std::string& name : names) {
      // The comparison sits inside EXPECT_TRUE so that a mismatch prints the message below and not
      // two whole binary files.
      EXPECT_TRUE(read(committed / name) == read(written / name))
          << "assets/" << folder << "/" << name << " differs from what " << g.program
          << " writes; run it (docs/assets.md)";
    }
  }
  fs::remove_all(out);
}

INSTANTIATE_TEST_SUITE_P(Generators, GeneratedFiles,
                         ::testing::Values(Generator{"modelgen", "models", {{"models", ".glb"}}},
                                           Generator{"soundgen", "sounds", {{"sounds", ".wav"}}},
                                           Generator{"texturegen", "", {{"textures", ".png"}, {"sprites", ".png"}}}),
                         [](const auto& info) { return std::string(info.param.program); });

// Positions welded to a fine grid, so that the flat-shaded copies of a corner count as one.
using Key = std::tuple<long, long, long>;
// The grid step is 0.00001, so x = 0.123456 becomes 12346. Rounding to whole numbers also gives
// the map keys an exact order, which nearly equal floats would not.
Key key(glm::vec3 p) { return {std::lround(p.x * 1e5f), std::lround(p.y * 1e5f), std::lround(p.z * 1e5f)}; }

class ModelFile : public ::testing::TestWithParam<std::string> {};

TEST_P(ModelFile, IsClosedWithOutwardNormalsAndWholeSkinWeights) {
  const std::string name = "assets/models/" + GetParam();
  const eng::Model model = eng::load_model(assets() / "models" / GetParam(), name);
  ASSERT_FALSE(model.meshes.empty());
  for (const eng::ModelMesh& mesh : model.meshes) {
    // Closed: every edge walked one way by a triangle is walked back by another as often.
    std::map<std::pair<Key, Key>, int> edges;
    // Summed in double, since many small terms of both signs are added up and float would lose
    // more of each.
    double volume = 0.0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
      const eng::ModelVertex* v[3] = {&mesh.vertices[mesh.indices[i]], &mesh.vertices[mesh.indices[i + 1]],
                                      &mesh.vertices[mesh.indices[i + 2]]};
      // The edges run 0-1, 1-2 and 2-0, the remainder closing the loop. Their direction is kept in
      // the key: two neighbours with the same winding walk their shared edge in opposite
      // directions.
      for (int k = 0; k < 3; ++k) ++edges[{key(v[k]->position), key(v[(k + 1) % 3]->position)}];
      const glm::vec3 face = glm::cross(v[1]->position - v[0]->position, v[2]->position - v[0]->position);
      // The cross product is twice the triangle's area long. This has to stop the test, because
      // normalising a zero vector below would divide by zero.
      ASSERT_GT(glm::length(face), 0.0f) << name << " " << mesh.name << ": a triangle without area";
      // Flat shading: the normals are the face's, and the winding agrees with them.
      for (const eng::ModelVertex* vertex : v) {
        // For unit normals 0.99 allows about 8 degrees between the normal and the face. A vertex
        // normal pointing the wrong way gives a negative value and fails too.
        EXPECT_GT(glm::dot(glm::normalize(face), vertex->normal), 0.99f)
            << name << " " << mesh.name << " triangle " << i / 3;
      }
      // Each triangle adds the signed volume of the tetrahedron it forms with the origin. Over a
      // closed surface the parts outside cancel wherever the origin lies: a unit cube sums to 1,
      // and to -1 with its winding reversed.
      volume += glm::dot(v[0]->position, glm::cross(v[1]->position, v[2]->position)) / 6.0;
    }
    int open = 0;
    for (const auto& [edge, count] : edges) {
      // Counts are compared rather than mere presence, so closed parts that meet along one edge
      // pass: walked twice one way, it must be walked twice back. Two against one counts as open
      // from both directions.
      const auto back = edges.find({edge.second, edge.first});
      if (back == edges.end() || back->second != count) ++open;
    }
    EXPECT_EQ(open, 0) << name << " " << mesh.name << " has edges with no matching neighbour";
    // Outward: the enclosed volume counts positive.
    EXPECT_GT(volume, 0.0) << name << " " << mesh.name;
    if (mesh.skinned) {
      for (const eng::ModelVertex& vertex : mesh.vertices) {
        EXPECT_NEAR(vertex.weights.x + vertex.weights.y + vertex.weights.z + vertex.weights.w, 1.0f, 1e-5f) << name;
        for (int k = 0; k < 4; ++k) {
          // A slot with no weight does not move the vertex, so its joint index is left unchecked;
          // a slot in use must name a joint the skeleton has.
          if (vertex.weights[k] > 0.0f) {
            EXPECT_LT(vertex.joints[k], model.skeleton.joints.size()) << name;
          }
        }
      }
    }
  }
}

// Runs while the test cases are being set up, not inside a test, so there is one case for each
// file found in the folder at that moment.
std::vector<std::string> model_files() { return files_below(content::default_assets_dir() / "models", ".glb"); }

INSTANTIATE_TEST_SUITE_P(Committed, ModelFile, ::testing::ValuesIn(model_files()), [](const auto& info) {
  // GoogleTest takes only letters, digits and underscores in a case name, so
  // characters/hostage.glb becomes characters_hostage_glb. Case names must be unique, which rules
  // out two files that differ only in punctuation.
  std::string n = info.param;
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
});

TEST(CharacterModels, ShareOneSkeletonAndCarryEveryClipAndTheWeaponSocket) {
  const std::vector<std::string> clips = {"idle", "walk", "run", "aim", "fire", "reload", "hit", "crouch"};
  const std::vector<std::string> people = {"enemy_rifleman", "enemy_gunner", "enemy_scout", "hostage", "player_arms"};
  std::vector<std::string> first_joints;
  for (const std::string& person : people) {
    const std::string file = "characters/" + person + ".glb";
    const eng::Model model = eng::load_model(assets() / "models" / file, file);
    std::vector<std::string> joints;
    for (const eng::Joint& j : model.skeleton.joints) joints.push_back(j.name);
    // The first person's joint names become the reference for the rest. The lists are compared in
    // order, since vertices and sockets refer to joints by index, not by name.
    if (first_joints.empty()) first_joints = joints;
    EXPECT_EQ(joints, first_joints) << person;
    for (const char* ragdolled : {"chest", "head", "upperarm_l", "upperarm_r", "thigh_l", "thigh_r"}) {
      EXPECT_GE(model.skeleton.find(ragdolled), 0) << person << " " << ragdolled;
    }
    for (const std::string& clip : clips) {
      const eng::AnimationClip* c = model.find_clip(clip);
      ASSERT_NE(c, nullptr) << person << " " << clip;
      EXPECT_GT(c->duration, 0.0f) << person << " " << clip;
    }
    const eng::ModelSocket* hand = model.find_socket("weapon");
    ASSERT_NE(hand, nullptr) << person;
    // The socket's joint is an index, so the name is first looked up in this model's own skeleton.
    EXPECT_EQ(hand->joint, model.skeleton.find("hand_r")) << person;
    // About the kit's character: 1.8 m tall, standing on the origin.
    if (person != "player_arms") {
      EXPECT_NEAR(model.bounds_max.y, 1.8f, 0.05f) << person;
      EXPECT_NEAR(model.bounds_min.y, 0.0f, 0.01f) << person;
    }
  }
}

// Each first-person hand is closed round a bar lying across its palm socket (along the socket's
// z, a pistol grip's radius out of the palm): fingers reach round to the bar's far side, the thumb
// comes round its other side, and nothing of the hand is inside the bar.
TEST(CharacterModels, TheFirstPersonHandsCloseRoundWhatTheirPalmsHold) {
  constexpr float kBar = 0.02f;  // the grip radius the hands are made for
  const eng::Model model = eng::load_model(assets() / "models/characters/player_arms.glb", "player_arms");
  for (const char* side : {"r", "l"}) {
    SCOPED_TRACE(side);
    const eng::ModelSocket* palm = model.find_socket(std::string("palm_") + side);
    ASSERT_NE(palm, nullptr);
    const int hand = model.skeleton.find(std::string("hand_") + side);
    // The palm's placement is relative to its joint, so the joint must be this hand for the matrix
    // below to hold. It goes from palm to hand by the placement, on to model space by undoing
    // inverse_bind, and is then inverted as a whole to lead from model space to the palm.
    ASSERT_EQ(palm->joint, hand);
    // Bind-pose vertices into the palm's frame.
    const glm::mat4 to_palm = glm::inverse(
        glm::inverse(model.skeleton.joints[static_cast<std::size_t>(hand)].inverse_bind) * palm->placement);
    int hand_vertices = 0, far_side = 0, wrist_side = 0, inside = 0;
    for (const eng::ModelMesh& mesh : model.meshes) {
      for (const eng::ModelVertex& v : mesh.vertices) {
        // A vertex belongs to the hand when its first joint slot names the hand with at least half
        // the weight; the forearm's share at the wrist is left out this way.
        if (v.joints.x != hand || v.weights.x < 0.5f) continue;
        const glm::vec3 p = glm::vec3(to_palm * glm::vec4(v.position, 1.0f));
        ++hand_vertices;
        // The bar touches the palm at x = 0 and its axis runs along z at x = 0.02, so this is the
        // distance from the axis; the bar's far side lies at x = 0.04.
        const float off_axis = glm::length(glm::vec2(p.x - kBar, p.y));
        // Checked within 5 cm of the socket along the bar, and only 1.2 cm deep round the axis, so
        // a vertex slightly under the bar's 2 cm surface is still allowed.
        if (std::abs(p.z) < 0.05f && off_axis < kBar * 0.6f) ++inside;
        if (p.x > kBar * 2.0f && std::abs(p.y) < kBar) ++far_side;
        // Beyond the axis as seen from the palm and more than a bar's radius to the negative y
        // side, where the thumb is expected.
        if (p.x > kBar && p.y < -kBar) ++wrist_side;
      }
    }
    // This also gives the next check its weight: with no vertices counted, none would be inside
    // either.
    EXPECT_GT(hand_vertices, 100) << "a hand of a few blocks";
    EXPECT_EQ(inside, 0) << "the hand cuts through what it holds";
    EXPECT_GT(far_side, 12) << "the fingers do not close round the bar";
    EXPECT_GT(wrist_side, 4) << "the thumb does not come round the bar";
  }
}

// The low-detail people stand in for the full ones far away and in the shadows: linked to them,
// on their skeleton with their clips, in well under half their vertices, with the same outline
// and only colours the full one wears.
TEST(CharacterModels, EachPersonHasALowDetailVersionWithItsOutlineAndColours) {
  const auto vertices = [](const eng::Model& m) {
    std::size_t n = 0;
    // Counts indices, three to a triangle, and not stored vertices. The limit of 700 below
    // therefore means at most 233 triangles.
    for (const eng::ModelMesh& mesh : m.meshes) n += mesh.indices.size();
    return n;
  };
  eng::ModelLibrary library(assets());
  for (const char* person : {"enemy_rifleman", "enemy_gunner", "enemy_scout", "hostage"}) {
    const auto model = library.get(std::string("models/characters/") + person + ".glb");
    ASSERT_NE(model->low_detail, nullptr) << person;
    const eng::Model& low = *model->low_detail;
    EXPECT_LT(vertices(low), vertices(*model) / 2) << person;
    EXPECT_LE(vertices(low), 700u) << person;
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(low.bounds_min[axis], model->bounds_min[axis], 0.03f) << person << " axis " << axis;
      EXPECT_NEAR(low.bounds_max[axis], model->bounds_max[axis], 0.03f) << person << " axis " << axis;
    }
    for (const eng::ModelMaterial& material : low.materials) {
      // Colours are compared exactly, so a blended or rounded shade in the low version fails as
      // well.
      const bool worn = std::any_of(model->materials.begin(), model->materials.end(),
                                    [&](const eng::ModelMaterial& m) { return m.base_colour == material.base_colour; });
      EXPECT_TRUE(worn) << person << ": the low detail wears a colour the full one does not";
    }
    // Equal counts together with each full clip being found in the low model leave no room for an
    // extra clip, as long as names are not repeated.
    ASSERT_EQ(low.clips.size(), model->clips.size()) << person;
    for (const eng::AnimationClip& clip : model->clips) EXPECT_NE(low.find_clip(clip.name), nullptr) << person;
    EXPECT_NE(low.find_socket("weapon"), nullptr) << person;
  }
  EXPECT_EQ(library.get("models/characters/player_arms.glb")->low_detail, nullptr)
      << "the arms are only ever seen near";
}

TEST(WeaponModels, EveryGunOfTheShopHasAModelWithAMuzzleAheadOfTheGrip) {
  const content::ContentData data = content::load_content_data(assets());
  // The knife and the grenade are added by hand, since the loop below takes its names from the
  // guns table.
  std::vector<std::string> files = {"knife", "grenade"};
  for (const kit::GunStats& gun : data.guns) {
    std::string f = eng::image_file_name(gun.name);
    // Cuts the four-character extension off the gun's picture file name, so a gun's picture and
    // model share one spelling. Renaming a gun in the data means renaming both files.
    files.push_back(f.substr(0, f.size() - 4));
  }
  for (const std::string& name : files) {
    const std::string file = "weapons/" + name + ".glb";
    ASSERT_TRUE(fs::exists(assets() / "models" / file)) << file;
    const eng::Model model = eng::load_model(assets() / "models" / file, file);
    const eng::ModelSocket* muzzle = model.find_socket("muzzle");
    ASSERT_NE(muzzle, nullptr) << file;
    if (name != "grenade") {
      // Column 3 of the placement is its translation, so the muzzle must lie more than 10 cm ahead
      // of the model's origin along -z. The grenade is exempt but still needs the socket.
      EXPECT_LT(muzzle->placement[3].z, -0.1f) << file << ": the barrel or blade points along -z";
    }
  }
}

// A soldier's gun far away and in the shadow map: every shop gun has a low-detail version with
// at most three quarters of the vertices and the same outline give or take its sights.
TEST(WeaponModels, EveryShopGunHasALowDetailVersionWithItsOutline) {
  const content::ContentData data = content::load_content_data(assets());
  eng::ModelLibrary library(assets());
  for (const kit::GunStats& gun : data.guns) {
    std::string file = eng::image_file_name(gun.name);
    file = "models/weapons/" + file.substr(0, file.size() - 4) + ".glb";
    const auto model = library.get(file);
    ASSERT_NE(model->low_detail, nullptr) << file;
    const eng::Model& low = *model->low_detail;
    std::size_t full_count = 0, low_count = 0;
    for (const eng::ModelMesh& mesh : model->meshes) full_count += mesh.indices.size();
    for (const eng::ModelMesh& mesh : low.meshes) low_count += mesh.indices.size();
    // Three quarters in whole numbers, without rounding: a full model of 1200 indices allows 900
    // in the low one.
    EXPECT_LE(low_count * 4, full_count * 3) << file;
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(low.bounds_min[axis], model->bounds_min[axis], 0.04f) << file << " axis " << axis;
      EXPECT_NEAR(low.bounds_max[axis], model->bounds_max[axis], 0.04f) << file << " axis " << axis;
    }
  }
}

TEST(Pictures, EveryNamedSpriteAndLevelMaterialHasAReadablePicture) {
  const content::ContentData data = content::load_content_data(assets());
  // Names the code asks for directly, joined below by those from the data. A set keeps a sprite
  // shared by several entries from being checked twice.
  std::set<std::string> sprites = {"lock",     "cash",  "energy", "medikit", "grenade", "pause",
                                   "settings", "share", "knife",  "button",  "panel"};
  for (const kit::GunStats& gun : data.guns) sprites.insert(gun.name);
  for (const auto& day : data.frontend.rewards.days) {
    if (!day.sprite.empty()) sprites.insert(day.sprite);
  }
  eng::ImageLibrary sprite_library(assets() / "sprites", "assets/sprites");
  for (const std::string& sprite : sprites) {
    const eng::PixelImage* image = sprite_library.find(sprite);
    ASSERT_NE(image, nullptr) << "no picture for the sprite \"" << sprite << "\"";
    EXPECT_LE(std::max(image->width, image->height), 256) << sprite;
  }
  std::set<std::string> materials;
  for (const content::LevelData& level : data.levels) {
    for (const auto& piece : level.geometry) {
      if (!piece.material.empty()) materials.insert(piece.material);
    }
  }
  // With no materials collected the loop below would check nothing and still pass.
  ASSERT_FALSE(materials.empty());
  eng::ImageLibrary texture_library(assets() / "textures", "assets/textures");
  for (const std::string& material : materials) {
    const eng::PixelImage* image = texture_library.find(material);
    ASSERT_NE(image, nullptr) << "no texture for the material \"" << material << "\"";
    EXPECT_EQ(image->width, 128) << material;
    EXPECT_EQ(image->height, 128) << material;
  }
  EXPECT_NO_THROW(sprite_library.load_all());
  EXPECT_NO_THROW(texture_library.load_all());
}

// The on-screen controls are laid out as squares; their pictures make them round: nothing drawn
// outside the circle that touches the edges, and a rim reaching it on all four sides.
TEST(Pictures, EveryOnScreenControlIsRoundToItsEdge) {
  std::vector<std::string> sprites = {"touch_knob"};
  for (const kit::TouchControlDef& control : kit::touch_control_defs()) sprites.emplace_back(control.sprite);
  eng::ImageLibrary library(assets() / "sprites", "assets/sprites");
  for (const std::string& sprite : sprites) {
    const eng::PixelImage* image = library.find(sprite);
    ASSERT_NE(image, nullptr) << "no picture for the sprite \"" << sprite << "\"";
    // One radius is taken from the width and used both ways, so a picture that is not square has
    // to stop here.
    ASSERT_EQ(image->width, image->height) << sprite;
    const float r = static_cast<float>(image->width) / 2.0f;
    int outside = 0;
    for (int y = 0; y < image->height; ++y) {
      for (int x = 0; x < image->width; ++x) {
        // Measured from the pixel's centre, hence the half. On a 256 picture the corner pixel is
        // about 180 from the middle, well outside the radius of 128.
        const float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
        // The extra half pixel spares pixels the circle itself passes through, which may be partly
        // covered.
        if (d > r + 0.5f && image->at(x, y).a > 0) ++outside;
      }
    }
    EXPECT_EQ(outside, 0) << sprite << " draws outside its circle";
    const int mid = image->width / 2;
    const int edge = image->width / 64;  // four pixels in on 256
    // Top, bottom, left and right in turn: on a 256 picture (128,4), (128,251), (4,128) and
    // (251,128). Each must be more than half opaque.
    for (auto [x, y] :
         {std::pair{mid, edge}, {mid, image->height - 1 - edge}, {edge, mid}, {image->width - 1 - edge, mid}})
      EXPECT_GT(image->at(x, y).a, 128) << sprite << " has no rim at " << x << "," << y;
  }
}

}  // namespace
