#include "art/characters.h"

#include <algorithm>
#include <iterator>
#include <map>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "art/hands.h"
#include "art/mesh_builder.h"
#include "art/palette.h"

namespace art {

namespace {

struct JointPlan {
  const char* name;
  const char* parent;
  glm::vec3 position;  // in the bind pose, model space
};

// Heights match the kit's character: 1.8 m, shoulders at 1.45 m, hips at 0.92 m.
constexpr JointPlan kJoints[] = {
    {"root", nullptr, {0.0f, 0.0f, 0.0f}},
    {"hips", "root", {0.0f, 0.95f, 0.0f}},
    {"spine", "hips", {0.0f, 1.08f, 0.0f}},
    {"chest", "spine", {0.0f, 1.28f, 0.0f}},
    {"neck", "chest", {0.0f, 1.5f, 0.0f}},
    {"head", "neck", {0.0f, 1.57f, 0.0f}},
    {"upperarm_l", "chest", {-0.23f, 1.45f, 0.0f}},
    {"forearm_l", "upperarm_l", {-0.23f, 1.17f, 0.0f}},
    {"hand_l", "forearm_l", {-0.23f, 0.93f, 0.0f}},
    {"upperarm_r", "chest", {0.23f, 1.45f, 0.0f}},
    {"forearm_r", "upperarm_r", {0.23f, 1.17f, 0.0f}},
    {"hand_r", "forearm_r", {0.23f, 0.93f, 0.0f}},
    {"thigh_l", "hips", {-0.1f, 0.92f, 0.0f}},
    {"shin_l", "thigh_l", {-0.1f, 0.5f, 0.0f}},
    {"foot_l", "shin_l", {-0.1f, 0.09f, 0.0f}},
    {"thigh_r", "hips", {0.1f, 0.92f, 0.0f}},
    {"shin_r", "thigh_r", {0.1f, 0.5f, 0.0f}},
    {"foot_r", "shin_r", {0.1f, 0.09f, 0.0f}},
};

glm::vec3 bind_position(const eng::Skeleton& s, int joint) {
  return glm::vec3(glm::inverse(s.joints[static_cast<std::size_t>(joint)].inverse_bind)[3]);
}

// One key of a clip: local rotations in degrees (x, y, z) by joint, and the hips' offset.
struct Key {
  float time;
  std::map<std::string, glm::vec3> turn;
  glm::vec3 hips_offset{0.0f};
};

using Turns = std::map<std::string, glm::vec3>;

// How much longer the first-person arms' bones are than a standing figure's.
constexpr float kNearArmStretch = 0.45f;

// Arms holding a long gun at the low ready, and raised to aim along it.
const Turns kHold = {{"upperarm_r", {25, 0, -6}}, {"forearm_r", {65, 0, 0}}, {"hand_r", {0, 0, 0}},
                     {"upperarm_l", {52, 0, 28}}, {"forearm_l", {48, 0, 0}}, {"hand_l", {0, 0, 0}}};
// The aim: the grip just right of the chest's centre, the barrel level along -z, the left hand on
// the gun's fore-end 0.28 m ahead of the grip (found by a search over the arm angles).
const Turns kAim = {{"upperarm_r", {13, 75, -26}}, {"forearm_r", {114, -57, 0}}, {"hand_r", {-40, 36, -12}},
                    {"upperarm_l", {84, -23, 12}}, {"forearm_l", {-7, -6, 0}},   {"hand_l", {0, 0, 0}},
                    {"head", {-4, 0, 0}},          {"chest", {0, -8, 0}}};

Turns with(Turns base, const Turns& more) {
  for (const auto& [k, v] : more) base[k] = v;
  return base;
}

eng::AnimationClip make_clip(const eng::Skeleton& skeleton, std::string name, const std::vector<Key>& keys) {
  eng::AnimationClip clip;
  clip.name = std::move(name);
  clip.duration = keys.back().time;
  std::map<std::string, bool> joints;
  bool moves_hips = false;
  for (const Key& key : keys) {
    for (const auto& [joint, turn] : key.turn) joints[joint] = true;
    if (key.hips_offset != glm::vec3(0.0f)) moves_hips = true;
  }
  for (const auto& [joint, used] : joints) {
    eng::ClipChannel channel;
    channel.joint = skeleton.find(joint);
    channel.path = eng::ChannelPath::rotation;
    for (const Key& key : keys) {
      const auto it = key.turn.find(joint);
      const glm::vec3 degrees = it == key.turn.end() ? glm::vec3(0.0f) : it->second;
      const glm::quat q(glm::radians(degrees));
      channel.times.push_back(key.time);
      channel.values.push_back({q.x, q.y, q.z, q.w});
    }
    clip.channels.push_back(std::move(channel));
  }
  if (moves_hips) {
    eng::ClipChannel channel;
    channel.joint = skeleton.find("hips");
    channel.path = eng::ChannelPath::translation;
    const glm::vec3 rest = skeleton.joints[static_cast<std::size_t>(channel.joint)].rest.translation;
    for (const Key& key : keys) {
      channel.times.push_back(key.time);
      channel.values.push_back(glm::vec4(rest + key.hips_offset, 0.0f));
    }
    clip.channels.push_back(std::move(channel));
  }
  return clip;
}

// A stride: the left leg forward at 0, passing at a quarter, the right forward at half.
std::vector<Key> stride(float cycle, float swing, float knee, float lean, float bob, float arm_swing) {
  const auto leg = [&](float phase_swing, float phase_knee) {
    return std::pair<glm::vec3, glm::vec3>{{phase_swing, 0, 0}, {-phase_knee, 0, 0}};
  };
  std::vector<Key> keys;
  for (int k = 0; k <= 4; ++k) {
    const int p = k % 4;
    const float t = cycle * static_cast<float>(k) / 4.0f;
    // Contact (0), passing (1), mirrored (2, 3).
    const auto [front_t, front_k] = leg(swing, 5.0f);
    const auto [back_t, back_k] = leg(-swing * 0.8f, knee * 0.5f);
    const auto [pass_t, pass_k] = leg(swing * 0.2f, knee);
    const auto [stand_t, stand_k] = leg(-swing * 0.1f, 4.0f);
    Turns turns = kHold;
    turns["spine"] = {lean, 0, 0};
    const float twist = (p == 0 ? 4.0f : p == 2 ? -4.0f : 0.0f) * arm_swing;
    turns["chest"] = {0, twist, 0};
    const bool left_leads = p == 0 || p == 1;
    const bool passing = p == 1 || p == 3;
    glm::vec3 lt = left_leads ? front_t : back_t;
    glm::vec3 lk = left_leads ? front_k : back_k;
    glm::vec3 rt = left_leads ? back_t : front_t;
    glm::vec3 rk = left_leads ? back_k : front_k;
    if (passing) {
      lt = p == 1 ? stand_t : pass_t;
      lk = p == 1 ? stand_k : pass_k;
      rt = p == 1 ? pass_t : stand_t;
      rk = p == 1 ? pass_k : stand_k;
    }
    turns["thigh_l"] = lt;
    turns["shin_l"] = lk;
    turns["thigh_r"] = rt;
    turns["shin_r"] = rk;
    turns["foot_l"] = {-lt.x * 0.3f, 0, 0};
    turns["foot_r"] = {-rt.x * 0.3f, 0, 0};
    keys.push_back({t, turns, {0.0f, passing ? bob : -bob, 0.0f}});
  }
  return keys;
}

}  // namespace

namespace {

// The skeleton of kJoints, with each arm's elbow and wrist moved down its line by arm_stretch
// times the bone's length (0 keeps the standing figure's proportions).
eng::Skeleton skeleton_with_arms(float arm_stretch) {
  std::vector<glm::vec3> positions;
  for (const JointPlan& plan : kJoints) positions.push_back(plan.position);
  std::map<std::string, int> index;
  for (std::size_t i = 0; i < std::size(kJoints); ++i) index[kJoints[i].name] = static_cast<int>(i);
  for (const char* side : {"l", "r"}) {
    const std::string s(side);
    const auto shoulder = static_cast<std::size_t>(index.at("upperarm_" + s));
    const auto elbow = static_cast<std::size_t>(index.at("forearm_" + s));
    const auto wrist = static_cast<std::size_t>(index.at("hand_" + s));
    const glm::vec3 upper = positions[elbow] - positions[shoulder];
    const glm::vec3 lower = positions[wrist] - positions[elbow];
    positions[elbow] = positions[shoulder] + upper * (1.0f + arm_stretch);
    positions[wrist] = positions[elbow] + lower * (1.0f + arm_stretch);
  }
  eng::Skeleton s;
  for (std::size_t i = 0; i < std::size(kJoints); ++i) {
    const JointPlan& plan = kJoints[i];
    eng::Joint joint;
    joint.name = plan.name;
    joint.parent = plan.parent ? index.at(plan.parent) : -1;
    const glm::vec3 parent_at =
        plan.parent ? positions[static_cast<std::size_t>(index.at(plan.parent))] : glm::vec3(0.0f);
    const glm::vec3 at = positions[i];
    joint.rest.translation = at - parent_at;
    joint.inverse_bind = glm::translate(glm::mat4(1.0f), -at);
    s.joints.push_back(joint);
  }
  return s;
}

}  // namespace

eng::Skeleton humanoid_skeleton() {
  eng::Skeleton s;
  std::map<std::string, int> index;
  for (const JointPlan& plan : kJoints) {
    eng::Joint joint;
    joint.name = plan.name;
    joint.parent = plan.parent ? index.at(plan.parent) : -1;
    const glm::vec3 parent_at = plan.parent ? kJoints[index.at(plan.parent)].position : glm::vec3(0.0f);
    joint.rest.translation = plan.position - parent_at;
    joint.inverse_bind = glm::translate(glm::mat4(1.0f), -plan.position);
    index[plan.name] = static_cast<int>(s.joints.size());
    s.joints.push_back(joint);
  }
  return s;
}

std::vector<eng::AnimationClip> humanoid_clips(const eng::Skeleton& s) {
  std::vector<eng::AnimationClip> clips;
  clips.push_back(make_clip(s, "idle",
                            {{0.0f, with(kHold, {{"chest", {0, 0, 0}}, {"head", {0, 0, 0}}})},
                             {1.2f, with(kHold, {{"chest", {2.5f, 0, 0}}, {"head", {-2, 4, 0}}}), {0, 0.005f, 0}},
                             {2.4f, with(kHold, {{"chest", {0, 0, 0}}, {"head", {0, 0, 0}}})}}));
  clips.push_back(make_clip(s, "walk", stride(1.0f, 24.0f, 45.0f, -3.0f, 0.02f, 1.0f)));
  clips.push_back(make_clip(s, "run", stride(0.66f, 40.0f, 85.0f, -14.0f, 0.04f, 2.0f)));
  clips.push_back(make_clip(s, "aim", {{0.0f, kAim}, {1.0f, with(kAim, {{"chest", {1, -8, 0}}})}, {2.0f, kAim}}));
  const Turns recoil = with(
      kAim, {{"chest", {7, -8, 0}}, {"upperarm_r", {18, 75, -26}}, {"upperarm_l", {89, -23, 12}}, {"head", {2, 0, 0}}});
  clips.push_back(make_clip(s, "fire", {{0.0f, kAim}, {0.05f, recoil}, {0.25f, kAim}}));
  const Turns magazine_out =
      with(kHold, {{"upperarm_l", {20, 0, 12}}, {"forearm_l", {70, 0, 0}}, {"head", {-14, 0, 0}}});
  const Turns magazine_in =
      with(kHold, {{"upperarm_l", {40, 0, 26}}, {"forearm_l", {60, 0, 0}}, {"head", {-16, 0, 0}}});
  const Turns slap = with(kHold, {{"upperarm_l", {46, 0, 22}}, {"forearm_l", {44, 0, 0}}, {"head", {-8, 0, 0}}});
  clips.push_back(make_clip(
      s, "reload",
      {{0.0f, kHold}, {0.35f, magazine_out}, {0.6f, magazine_out}, {1.0f, magazine_in}, {1.25f, slap}, {1.5f, kHold}}));
  const Turns flinch =
      with(kHold, {{"spine", {18, 0, 6}}, {"chest", {8, 10, 0}}, {"head", {-16, 0, 8}}, {"upperarm_l", {30, 0, 40}}});
  clips.push_back(make_clip(s, "hit", {{0.0f, kHold}, {0.08f, flinch}, {0.45f, kHold}}));
  const Turns squat = with(kHold, {{"spine", {-14, 0, 0}},
                                   {"thigh_l", {78, 0, -4}},
                                   {"shin_l", {-118, 0, 0}},
                                   {"foot_l", {40, 0, 0}},
                                   {"thigh_r", {20, 0, 4}},
                                   {"shin_r", {-110, 0, 0}},
                                   {"foot_r", {0, 0, 0}}});
  clips.push_back(make_clip(s, "crouch", {{0.0f, squat, {0, -0.42f, 0.06f}}, {2.0f, squat, {0, -0.42f, 0.06f}}}));
  return clips;
}

namespace {

// What a person wears, by part.
struct Look {
  glm::vec4 skin = palette::skin;
  glm::vec4 shirt = palette::olive;
  glm::vec4 trousers = palette::olive_dark;
  glm::vec4 vest = palette::olive_dark;
  glm::vec4 headgear = palette::olive;
  glm::vec4 boots = palette::boot;
  glm::vec4 hands = palette::skin;
  glm::vec4 accent = palette::charcoal;
  enum class Head { helmet, heavy_helmet, cap, hair } head = Head::helmet;
  bool vest_worn = true;
  bool balaclava = false;
  bool backpack = false;
  bool arms_only = false;
};

// Where a gun's grip goes: in the right palm, its barrel along the hand's -y (the arm's line).
glm::mat4 weapon_grip() {
  return glm::translate(glm::mat4(1.0f), {0.0f, -0.06f, -0.01f}) *
         glm::rotate(glm::mat4(1.0f), glm::radians(-90.0f), glm::vec3(1, 0, 0));
}

// The eye, where the first-person camera sits.
glm::mat4 eye_place() { return glm::translate(glm::mat4(1.0f), {0.0f, 0.12f, -0.08f}); }

class Outfit {
 public:
  explicit Outfit(const eng::Skeleton& skeleton) : skeleton_(skeleton) {}

  MeshBuilder& part(const char* joint, glm::vec4 colour) {
    auto it = std::find(colours_.begin(), colours_.end(), colour);
    std::size_t i = static_cast<std::size_t>(it - colours_.begin());
    if (it == colours_.end()) {
      colours_.push_back(colour);
      builders_.emplace_back();
    }
    builders_[i].set_joint(skeleton_.find(joint));
    return builders_[i];
  }
  glm::vec3 at(const char* joint) const { return bind_position(skeleton_, skeleton_.find(joint)); }

  void into(eng::Model& model) {
    for (std::size_t i = 0; i < colours_.size(); ++i) {
      model.materials.push_back({.name = "colour" + std::to_string(i), .base_colour = colours_[i], .roughness = 0.8f});
      model.meshes.push_back(builders_[i].finish("body" + std::to_string(i), static_cast<int>(i), true));
    }
  }

 private:
  const eng::Skeleton& skeleton_;
  std::vector<glm::vec4> colours_;
  std::vector<MeshBuilder> builders_;
};

// The palm's frame of a first-person hand (see art/hands.h) in its wrist's space: facing the body's
// middle, the fingers down the arm's line, the wrist at the back of the palm's heel.
glm::mat4 near_palm(float sx) {
  glm::mat4 palm(1.0f);
  palm[0] = glm::vec4(-sx, 0.0f, 0.0f, 0.0f);
  palm[1] = glm::vec4(0.0f, -1.0f, 0.0f, 0.0f);
  palm[2] = glm::vec4(glm::cross(glm::vec3(palm[0]), glm::vec3(palm[1])), 0.0f);
  palm[3] = glm::vec4(-sx * 0.011f, -0.06f, 0.0f, 1.0f);
  return palm;
}

// A first-person arm, seen from its own shoulder: a slim sleeve from the elbow, a dark cuff and a
// hand closed round what it holds (the thumb forward along -z with the arm hanging).
void near_arm(Outfit& o, const Look& look, const char* side, float sx) {
  const std::string s(side);
  const glm::vec3 shoulder = o.at(("upperarm_" + s).c_str());
  const glm::vec3 elbow = o.at(("forearm_" + s).c_str());
  const glm::vec3 wrist = o.at(("hand_" + s).c_str());
  o.part(("upperarm_" + s).c_str(), look.shirt).prism(shoulder, elbow, 0.055f, 6, 0.048f);
  o.part(("forearm_" + s).c_str(), look.shirt).prism(elbow, wrist + glm::vec3(0, 0.035f, 0), 0.045f, 6, 0.036f);
  o.part(("forearm_" + s).c_str(), look.accent)
      .prism(wrist + glm::vec3(0, 0.04f, 0), wrist + glm::vec3(0, 0.002f, 0), 0.038f, 6);
  gripping_hand(o.part(("hand_" + s).c_str(), look.hands), glm::translate(glm::mat4(1.0f), wrist) * near_palm(sx), -sx);
}

void arm(Outfit& o, const Look& look, const char* side, float sx) {
  const std::string s(side);
  const glm::vec3 shoulder = o.at(("upperarm_" + s).c_str());
  const glm::vec3 elbow = o.at(("forearm_" + s).c_str());
  const glm::vec3 wrist = o.at(("hand_" + s).c_str());
  o.part(("upperarm_" + s).c_str(), look.shirt).prism(shoulder + glm::vec3(0, 0.03f, 0), elbow, 0.065f, 6, 0.055f);
  o.part(("forearm_" + s).c_str(), look.shirt).prism(elbow, wrist + glm::vec3(0, 0.03f, 0), 0.055f, 6, 0.045f);
  o.part(("forearm_" + s).c_str(), look.accent)
      .prism(wrist + glm::vec3(0, 0.05f, 0), wrist - glm::vec3(0, 0.0f, 0), 0.05f, 6);
  o.part(("hand_" + s).c_str(), look.hands)
      .block(tapered_corners(wrist - glm::vec3(0, 0.06f, 0), {0.06f, 0.11f, 0.09f}, {0.9f, 1.0f}));
  o.part(("hand_" + s).c_str(), look.hands).box(wrist + glm::vec3(-sx * 0.035f, -0.04f, -0.03f), {0.03f, 0.06f, 0.03f});
}

// Legs: tapered thighs and shins, boots reaching forward. The low-detail boot is one taller block
// that also covers the cuff the full body draws as a part of its own.
void legs(Outfit& o, const Look& look, bool low_detail) {
  for (const char* side : {"l", "r"}) {
    const std::string s(side);
    const glm::vec3 hip = o.at(("thigh_" + s).c_str());
    const glm::vec3 knee = o.at(("shin_" + s).c_str());
    const glm::vec3 ankle = o.at(("foot_" + s).c_str());
    o.part(("thigh_" + s).c_str(), look.trousers)
        .block(tapered_corners((hip + knee) * 0.5f, {0.13f, hip.y - knee.y + 0.04f, 0.14f}, {1.25f, 1.15f}));
    o.part(("shin_" + s).c_str(), look.trousers)
        .block(tapered_corners((knee + ankle) * 0.5f + glm::vec3(0, 0.02f, 0), {0.105f, knee.y - ankle.y, 0.115f},
                               {1.2f, 1.1f}));
    if (low_detail) {
      o.part(("foot_" + s).c_str(), look.boots)
          .block(tapered_corners({ankle.x, 0.065f, -0.035f}, {0.12f, 0.13f, 0.26f}, {1.0f, 0.7f}, {0, 0, 0.03f}));
    } else {
      o.part(("foot_" + s).c_str(), look.boots)
          .block(tapered_corners({ankle.x, 0.055f, -0.035f}, {0.115f, 0.11f, 0.26f}, {1.0f, 0.7f}, {0, 0, 0.03f}));
      o.part(("shin_" + s).c_str(), look.boots).box({ankle.x, ankle.y + 0.06f, 0.0f}, {0.12f, 0.08f, 0.13f});
    }
  }
}

eng::Model person(const Look& look, const std::string& name) {
  eng::Model model;
  model.name = name;
  // The arms seen in first person reach further, so both hands stay on a long gun held out.
  model.skeleton = look.arms_only ? skeleton_with_arms(kNearArmStretch) : humanoid_skeleton();
  Outfit o(model.skeleton);
  if (look.arms_only) {
    near_arm(o, look, "l", -1.0f);
    near_arm(o, look, "r", 1.0f);
  } else {
    arm(o, look, "l", -1.0f);
    arm(o, look, "r", 1.0f);
  }
  if (!look.arms_only) {
    o.part("hips", look.trousers).block(tapered_corners({0, 0.93f, 0}, {0.34f, 0.18f, 0.21f}, {1.05f, 1.0f}));
    o.part("hips", look.accent).box({0, 1.01f, 0}, {0.36f, 0.04f, 0.23f});  // belt
    o.part("spine", look.shirt).block(tapered_corners({0, 1.13f, 0}, {0.32f, 0.2f, 0.19f}, {1.08f, 1.05f}));
    o.part("chest", look.shirt).block(tapered_corners({0, 1.35f, 0}, {0.38f, 0.26f, 0.22f}, {1.12f, 1.0f}));
    if (look.vest_worn) {
      o.part("chest", look.vest).block(tapered_corners({0, 1.3f, 0}, {0.4f, 0.26f, 0.27f}, {1.02f, 0.95f}));
      o.part("chest", look.accent).box({-0.1f, 1.24f, -0.14f}, {0.09f, 0.1f, 0.04f});  // pouches
      o.part("chest", look.accent).box({0.0f, 1.24f, -0.14f}, {0.09f, 0.1f, 0.04f});
      o.part("chest", look.accent).box({0.1f, 1.24f, -0.14f}, {0.09f, 0.1f, 0.04f});
    }
    if (look.backpack)
      o.part("chest", look.accent).block(tapered_corners({0, 1.3f, 0.17f}, {0.28f, 0.32f, 0.1f}, {0.9f, 0.9f}));
    o.part("neck", look.balaclava ? look.headgear : look.skin).prism({0, 1.48f, 0}, {0, 1.58f, 0}, 0.055f, 6);
    // Head: a slightly tapered block with a nose and a brow, facing -z.
    const glm::vec4 face = look.balaclava ? look.headgear : look.skin;
    o.part("head", face).block(tapered_corners({0, 1.67f, 0}, {0.19f, 0.22f, 0.21f}, {1.0f, 1.0f}));
    o.part("head", face).block(tapered_corners({0, 1.655f, -0.112f}, {0.035f, 0.06f, 0.03f}, {0.6f, 0.5f}));
    o.part("head", palette::black).box({-0.045f, 1.69f, -0.106f}, {0.035f, 0.018f, 0.01f});  // eyes
    o.part("head", palette::black).box({0.045f, 1.69f, -0.106f}, {0.035f, 0.018f, 0.01f});
    if (look.balaclava) o.part("head", look.skin).box({0, 1.69f, -0.102f}, {0.13f, 0.04f, 0.004f});
    switch (look.head) {
      case Look::Head::helmet:
        o.part("head", look.headgear).block(tapered_corners({0, 1.77f, 0.005f}, {0.24f, 0.1f, 0.26f}, {0.78f, 0.78f}));
        o.part("head", look.headgear).box({0, 1.725f, 0.005f}, {0.25f, 0.03f, 0.27f});
        break;
      case Look::Head::heavy_helmet:
        o.part("head", look.headgear).block(tapered_corners({0, 1.775f, 0.01f}, {0.26f, 0.13f, 0.28f}, {0.8f, 0.8f}));
        o.part("head", look.accent).box({0, 1.725f, -0.13f}, {0.2f, 0.05f, 0.025f});  // goggles
        o.part("head", look.headgear).box({-0.125f, 1.66f, 0.0f}, {0.03f, 0.12f, 0.14f});
        o.part("head", look.headgear).box({0.125f, 1.66f, 0.0f}, {0.03f, 0.12f, 0.14f});
        break;
      case Look::Head::cap:
        o.part("head", look.headgear).block(tapered_corners({0, 1.785f, 0.0f}, {0.21f, 0.07f, 0.23f}, {0.9f, 0.9f}));
        o.part("head", look.headgear).box({0, 1.755f, -0.14f}, {0.17f, 0.015f, 0.09f});  // peak
        break;
      case Look::Head::hair:
        o.part("head", look.headgear)
            .block(tapered_corners({0, 1.775f, 0.015f}, {0.21f, 0.08f, 0.23f}, {0.85f, 0.85f}));
        o.part("head", look.headgear)
            .block(tapered_corners({0, 1.6f, 0.1f}, {0.2f, 0.28f, 0.05f}, {1.05f, 1.0f}));  // long hair
        break;
    }
    legs(o, look, false);
  }
  o.into(model);
  model.sockets.push_back({.name = "weapon", .joint = model.skeleton.find("hand_r"), .placement = weapon_grip()});
  if (look.arms_only) {
    // The palms, where a weapon's "grip" and "support" points go: the point of the palm under
    // what the hand holds, its x out of the palm and its y along the fingers (art/hands.h).
    for (const auto& [joint, sx] : {std::pair{"hand_r", 1.0f}, std::pair{"hand_l", -1.0f}}) {
      const glm::mat4 palm = near_palm(sx);
      model.sockets.push_back(
          {.name = sx > 0.0f ? "palm_r" : "palm_l", .joint = model.skeleton.find(joint), .placement = palm});
    }
  }
  // The eye: where the first-person camera sits.
  model.sockets.push_back({.name = "eye", .joint = model.skeleton.find("head"), .placement = eye_place()});
  model.clips = humanoid_clips(model.skeleton);
  return model;
}

// The same person for where its detail cannot be seen: far away, and in the sun's shadow map. The
// same skeleton, clips, silhouette and colours from a few hundred vertices: one block per bone,
// the trunk one block bending with the spine, and what is smaller than a few pixels at that size
// (eyes, nose, pouches, belt, cuffs, the thumbs, a cap's peak) left out.
eng::Model low_detail_person(const Look& look, const std::string& name) {
  eng::Model model;
  model.name = name;
  model.skeleton = humanoid_skeleton();
  Outfit o(model.skeleton);
  for (const auto& [side, sx] : {std::pair{"l", -1.0f}, std::pair{"r", 1.0f}}) {
    const std::string s(side);
    const glm::vec3 shoulder = o.at(("upperarm_" + s).c_str());
    const glm::vec3 elbow = o.at(("forearm_" + s).c_str());
    const glm::vec3 wrist = o.at(("hand_" + s).c_str());
    const float square = glm::quarter_pi<float>();
    o.part(("upperarm_" + s).c_str(), look.shirt)
        .prism(shoulder + glm::vec3(0, 0.03f, 0), elbow, 0.075f, 4, 0.065f, square);
    o.part(("forearm_" + s).c_str(), look.shirt)
        .prism(elbow, wrist + glm::vec3(0, 0.01f, 0), 0.065f, 4, 0.055f, square);
    o.part(("hand_" + s).c_str(), look.hands)
        .block(tapered_corners(wrist - glm::vec3(sx * 0.005f, 0.055f, 0.005f), {0.065f, 0.11f, 0.095f}, {0.9f, 1.0f}));
  }
  o.part("hips", look.trousers).block(tapered_corners({0, 0.93f, 0}, {0.35f, 0.18f, 0.22f}, {1.05f, 1.0f}));
  // The trunk from the belt to the shoulders: its lower corners follow the spine, its upper the chest.
  MeshBuilder& trunk = o.part("spine", look.shirt);
  trunk.set_joints(model.skeleton.find("spine"), model.skeleton.find("chest"));
  trunk.block(tapered_corners({0, 1.255f, 0}, {0.33f, 0.45f, 0.22f}, {1.28f, 1.0f}));
  if (look.vest_worn)
    o.part("chest", look.vest).block(tapered_corners({0, 1.3f, 0}, {0.4f, 0.26f, 0.27f}, {1.02f, 0.95f}));
  if (look.backpack)
    o.part("chest", look.accent).block(tapered_corners({0, 1.3f, 0.17f}, {0.28f, 0.32f, 0.1f}, {0.9f, 0.9f}));
  // The head down to the collar, the neck inside it.
  const glm::vec4 face = look.balaclava ? look.headgear : look.skin;
  o.part("head", face).block(tapered_corners({0, 1.645f, -0.005f}, {0.19f, 0.26f, 0.22f}, {1.0f, 1.0f}));
  switch (look.head) {
    case Look::Head::helmet:
      o.part("head", look.headgear).block(tapered_corners({0, 1.765f, 0.005f}, {0.25f, 0.12f, 0.27f}, {0.78f, 0.78f}));
      break;
    case Look::Head::heavy_helmet:
      o.part("head", look.headgear).block(tapered_corners({0, 1.76f, 0.01f}, {0.27f, 0.16f, 0.29f}, {0.8f, 0.8f}));
      break;
    case Look::Head::cap:
      o.part("head", look.headgear).block(tapered_corners({0, 1.785f, -0.01f}, {0.21f, 0.07f, 0.25f}, {0.9f, 0.85f}));
      break;
    case Look::Head::hair: {
      // The crown and the long hair down the back as one wedge: narrow at the nape, the crown's
      // depth at the top.
      Corners hair;
      for (int i = 0; i < 8; ++i) {
        const bool top = i & 2;
        const float x = (i & 1 ? 1.0f : -1.0f) * (top ? 0.089f : 0.105f);
        const float z = i & 4 ? (top ? 0.113f : 0.125f) : (top ? -0.083f : 0.075f);
        hair[static_cast<std::size_t>(i)] = {x, top ? 1.815f : 1.46f, z};
      }
      o.part("head", look.headgear).block(hair);
      break;
    }
  }
  legs(o, look, true);
  o.into(model);
  model.sockets.push_back({.name = "weapon", .joint = model.skeleton.find("hand_r"), .placement = weapon_grip()});
  model.sockets.push_back({.name = "eye", .joint = model.skeleton.find("head"), .placement = eye_place()});
  model.clips = humanoid_clips(model.skeleton);
  return model;
}

}  // namespace

std::vector<NamedModel> character_models() {
  std::vector<NamedModel> out;
  Look rifleman;  // the common soldier: olive fatigues, helmet, vest
  out.push_back({"characters/enemy_rifleman.glb", person(rifleman, "enemy_rifleman")});
  out.push_back({"characters/enemy_rifleman_low.glb", low_detail_person(rifleman, "enemy_rifleman_low")});

  Look gunner;  // heavy weapons and the hardest fighters: black kit, heavy helmet, balaclava
  gunner.shirt = palette::charcoal;
  gunner.trousers = palette::black;
  gunner.vest = palette::black;
  gunner.headgear = palette::gun_polymer;
  gunner.accent = palette::olive_dark;
  gunner.hands = palette::black;
  gunner.head = Look::Head::heavy_helmet;
  gunner.balaclava = true;
  out.push_back({"characters/enemy_gunner.glb", person(gunner, "enemy_gunner")});
  out.push_back({"characters/enemy_gunner_low.glb", low_detail_person(gunner, "enemy_gunner_low")});

  Look scout;  // marksmen and light troops: desert tan, cap, backpack
  scout.shirt = palette::tan;
  scout.trousers = palette::tan_dark;
  scout.vest = palette::olive;
  scout.headgear = palette::olive_dark;
  scout.accent = palette::tan_dark;
  scout.skin = palette::skin_dark;
  scout.hands = palette::skin_dark;
  scout.head = Look::Head::cap;
  scout.backpack = true;
  out.push_back({"characters/enemy_scout.glb", person(scout, "enemy_scout")});
  out.push_back({"characters/enemy_scout_low.glb", low_detail_person(scout, "enemy_scout_low")});

  Look hostage;  // a civilian: red shirt, jeans, long hair
  hostage.shirt = palette::red;
  hostage.trousers = palette::denim;
  hostage.accent = palette::cream;
  hostage.headgear = palette::hair;
  hostage.head = Look::Head::hair;
  hostage.vest_worn = false;
  hostage.boots = palette::cream;
  out.push_back({"characters/hostage.glb", person(hostage, "hostage")});
  out.push_back({"characters/hostage_low.glb", low_detail_person(hostage, "hostage_low")});

  Look arms;                    // the player's own sleeves and hands, seen in first person
  arms.shirt = palette::olive;  // bare hands read against a dark gun
  arms.hands = palette::skin;
  arms.accent = palette::olive_dark;  // the cuffs
  arms.arms_only = true;
  out.push_back({"characters/player_arms.glb", person(arms, "player_arms")});
  return out;
}

}  // namespace art
