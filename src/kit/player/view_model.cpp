#include "kit/player/view_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/render/camera_description.h"
#include "engine/render/model_description.h"
#include "engine/render/scene_view.h"
#include "engine/time/time.h"
#include "kit/physics/character_motor.h"
#include "kit/weapons/weapon.h"
#include "kit/weapons/weapon_list.h"

namespace kit {

namespace {

constexpr float kRunSpeed = 5.0f;     // metres per second at which the bob is full
constexpr float kSwayFollow = 10.0f;  // per second: how fast the lag catches up with the view
constexpr float kKickSettle = 12.0f;  // per second
constexpr float kBobSettle = 6.0f;    // per second: how fast the bob grows or fades with the pace

// Where the elbows point, in the arms' space (the camera's axes): out, down and a little back.
constexpr glm::vec3 kRightElbow{0.8f, -1.0f, 0.3f};
constexpr glm::vec3 kLeftElbow{-0.3f, -1.0f, 0.2f};
// Where a free left hand waits, below the view: with a one-handed weapon, and mid-reload while it
// fetches a fresh magazine. In the weapon root's space.
constexpr glm::vec3 kLeftHandDown{-0.16f, -0.5f, -0.22f};
// Where the fresh magazine goes in on a weapon without a reload part of its own, in the weapon's
// space: under the magazine well.
constexpr glm::vec3 kMagazineWell{0.0f, -0.15f, -0.05f};
// Where a reload part is swapped out of view, in the weapon root's space: low and to the left.
constexpr glm::vec3 kPartAway{-0.14f, -0.46f, -0.24f};
// How far below its seat a part is clear of the gun, beyond its own length.
constexpr float kPartClear = 0.01f;
// The left palm's middle this far above a magazine's lower end, and this far below a round's tip.
constexpr float kGrabAboveEnd = 0.035f;
constexpr float kRoundOutOfHand = 0.06f;
// A knife's stab and a grenade's throw at their fullest, in the camera's space.
constexpr glm::vec3 kStab{-0.07f, 0.04f, -0.16f};
constexpr float kStabYawDegrees = 25.0f;
constexpr glm::vec3 kThrow{-0.02f, 0.12f, -0.12f};
// Where a weapon without hold points is held, in the camera's space.
constexpr glm::vec3 kPlainHold{0.15f, -0.16f, -0.4f};

// The share left after seconds of settling at rate per second.
float settle(float rate, float seconds) { return std::exp(-rate * seconds); }
float smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

glm::mat4 socket_or(const eng::Model& model, std::string_view name, const glm::mat4& fallback) {
  const eng::ModelSocket* s = model.find_socket(name);
  return s ? s->placement : fallback;
}

// Rigid placements blended: positions along the line, turns along the arc.
glm::mat4 blend(const glm::mat4& a, const glm::mat4& b, float t) {
  const glm::quat qa = glm::normalize(glm::quat_cast(glm::mat3(a)));
  const glm::quat qb = glm::normalize(glm::quat_cast(glm::mat3(b)));
  glm::mat4 m = glm::mat4_cast(glm::slerp(qa, qb, t));
  m[3] = glm::vec4(glm::mix(glm::vec3(a[3]), glm::vec3(b[3]), t), 1.0f);
  return m;
}

// The left hand through a reload, as a share of the way from the fore-end (0) to where it is
// going, over the reload's share done: down to fetch a magazine, up to the magazine well, back.
struct ReloadHand {
  float down = 0.0f;  // towards the magazine pouch below the view
  float well = 0.0f;  // towards the magazine well
};
ReloadHand reload_hand(float t) {
  if (t < 0.25f) return {smooth(t / 0.25f), 0.0f};
  if (t < 0.5f) return {1.0f, 0.0f};
  if (t < 0.7f) return {1.0f - smooth((t - 0.5f) / 0.2f), smooth((t - 0.5f) / 0.2f)};
  if (t < 0.85f) return {0.0f, 1.0f};
  return {0.0f, 1.0f - smooth((t - 0.85f) / 0.15f)};
}

}  // namespace

// The reload part's path through a reload, as shares of the reload's time. A magazine: the left
// hand goes to it, pulls it out of its seat, lowers it out of view, brings a fresh one back up,
// pushes it in, holds it home a moment and returns. A round: the hand goes down out of view,
// comes back with a round and pushes it in.
constexpr float kReachPart = 0.12f;    // the hand is on the magazine
constexpr float kPartOut = 0.2f;       // the magazine is out of its seat
constexpr float kPartAwayAt = 0.4f;    // it is out of view
constexpr float kReachRound = 0.3f;    // the hand is down for a round
constexpr float kPartBack = 0.5f;      // the fresh part starts back up
constexpr float kPartBelow = 0.72f;    // it is under its seat
constexpr float kPartHome = 0.8f;      // it is in
constexpr float kHandReturns = 0.86f;  // the hand leaves it for the fore-end

void ViewModel::update() {
  eng::Animator* a = animator.get();
  const WeaponList* list = weapons.get();
  if (!a || !list) return;
  a->set_aiming(true);
  if (const CharacterMotor* m = motor.get()) a->set_speed(glm::length(glm::vec3(m->velocity.x, 0.0f, m->velocity.z)));
  const bool shot = list->shots_fired() > shots_seen_;
  if (shot) {
    a->play(eng::AnimatorAction::fire);
    const Weapon* w = list->current();
    kick_scale_ = w ? std::clamp(w->stats.recoil_degrees, 0.2f, 3.0f) : 1.0f;
    kick_ = 1.0f;
  }
  shots_seen_ = list->shots_fired();
  // A grenade thrown from the hand swings the hand forward with it.
  const int grenades = list->grenade_count();
  if (grenades < grenades_seen_ && list->current_index() == WeaponList::kGrenade) kick_ = 1.0f;
  grenades_seen_ = grenades;
  if (list->reloading() && !was_reloading_) reload_elapsed_ = 0.0f;
  if (!list->reloading()) reload_elapsed_ = -1.0f;
  was_reloading_ = list->reloading();
  if (list->current_index() != weapon_seen_) {
    // A weapon just drawn rises into place; the first one is simply there.
    draw_elapsed_ = weapon_seen_ >= 0 ? 0.0f : -1.0f;
    weapon_seen_ = list->current_index();
    aimed_ = 0.0f;
    show_scope(false, nullptr);
  }
}

void ViewModel::late_update() { move(time().delta_time); }

eng::Object* ViewModel::weapon_model() const {
  const WeaponList* list = weapons.get();
  eng::Object* weapon = list ? list->weapon_object(list->current_index()) : nullptr;
  if (!weapon || !weapon->active_in_hierarchy()) return nullptr;
  for (eng::Object* child : weapon->children()) {
    if (child->tag() == "gun") return child;
  }
  return nullptr;
}

void ViewModel::move(float dt) {
  eng::Object* root = object().parent();
  if (!root) return;
  eng::Transform& t = object().transform();
  if (!placed_) {
    // The rig placed the arms before the first frame: that is where the shoulders stay.
    arms_rest_ = t.matrix();
    last_view_ = glm::quat_cast(eng::world_matrix(*root));
    placed_ = true;
  }

  // Bob: a figure of eight with the footfalls, as strong as the pace, only on the ground.
  float pace = 0.0f;
  if (const CharacterMotor* m = motor.get(); m && m->grounded()) {
    const float speed = glm::length(glm::vec2(m->velocity.x, m->velocity.z));
    pace = std::min(speed / kRunSpeed, 1.0f);
    bob_phase_ += speed * motion.bob_steps_per_metre * std::numbers::pi_v<float> * dt;
    bob_phase_ = std::fmod(bob_phase_, 2.0f * std::numbers::pi_v<float>);
  }
  bob_amount_ = pace + (bob_amount_ - pace) * settle(kBobSettle, dt);

  // Sway: the weapon lags behind the view's turn of this frame and catches up.
  glm::vec2 target{0.0f};
  {
    const glm::quat view = glm::quat_cast(eng::world_matrix(*root));
    // The turn since last frame, in the view's own axes: yaw about its up, pitch about its right.
    const glm::quat turn = glm::inverse(last_view_) * view;
    const glm::vec3 forward = turn * glm::vec3(0.0f, 0.0f, -1.0f);
    const float yaw = glm::degrees(std::atan2(-forward.x, -forward.z));
    const float pitch = glm::degrees(std::asin(std::clamp(forward.y, -1.0f, 1.0f)));
    const glm::vec2 rate = dt > 0.0f ? glm::vec2(yaw, -pitch) / dt : glm::vec2(0.0f);
    target = glm::clamp(rate * motion.sway_per_degree_per_second, -motion.sway_max_metres, motion.sway_max_metres);
    last_view_ = view;
  }
  sway_ = target + (sway_ - target) * settle(kSwayFollow, dt);
  kick_ *= settle(kKickSettle, dt);

  eng::Object* held = weapon_model();
  const auto* description = held ? held->get_component<eng::ModelDescription>() : nullptr;
  // A weapon without a model (its plain shape) is held at a common place by its centre.
  static const eng::Model kPlain{};
  const eng::Model* model = description && description->model ? description->model.get() : &kPlain;
  const WeaponList* list = weapons.get();
  const Weapon* weapon = list ? list->current() : nullptr;

  // Aiming raises a weapon with sights to the eye.
  const bool can_aim = model && model->find_socket("sight") && weapon && weapon->kind == WeaponKind::gun;
  const bool aiming = can_aim && list->stance().aiming && reload_elapsed_ < 0.0f;
  const float aim_step = dt / std::max(motion.aim_seconds, 1e-3f);
  aimed_ = std::clamp(aimed_ + (aiming ? aim_step : -aim_step), 0.0f, 1.0f);
  const float aim = smooth(aimed_);
  const float loose = 1.0f - (1.0f - motion.aimed_motion) * aim;

  const glm::vec3 bob{std::sin(bob_phase_) * motion.bob_metres * bob_amount_,
                      -std::abs(std::cos(bob_phase_)) * motion.bob_metres * 0.5f * bob_amount_, 0.0f};
  const float kick = kick_ * kick_scale_;

  // Reload: down and rolled over, out and back in over the reload's time.
  float dip = 0.0f, reload_share = -1.0f;
  if (reload_elapsed_ >= 0.0f) {
    const float length = std::max(weapon ? weapon->stats.reload_seconds : 1.5f, 0.1f);
    reload_elapsed_ += dt;
    reload_share = std::clamp(reload_elapsed_ / length, 0.0f, 1.0f);
    dip = std::sin(reload_share * std::numbers::pi_v<float>);
  }
  float drop = 0.0f;
  if (draw_elapsed_ >= 0.0f) {
    draw_elapsed_ += dt;
    const float length = std::max(list ? list->draw_seconds : 0.3f, 0.05f);
    drop = 1.0f - smooth(draw_elapsed_ / length);
    if (draw_elapsed_ >= length) draw_elapsed_ = -1.0f;
  }

  // A gun kicks back and up; the knife stabs forward and across, the grenade goes forward and up
  // with the throw.
  const WeaponKind kind = weapon ? weapon->kind : WeaponKind::gun;
  glm::vec3 strike{0.0f, 0.0f, motion.kick_metres * kick};
  float strike_yaw = 0.0f;
  if (kind == WeaponKind::melee) {
    strike = kStab * kick_;
    strike_yaw = kStabYawDegrees * kick_;
  } else if (kind == WeaponKind::grenade) {
    strike = kThrow * kick_;
  }
  offset_ = (bob + glm::vec3(sway_, 0.0f)) * loose + strike +
            motion.reload_shift_metres * dip + glm::vec3(0.0f, -motion.draw_drop_metres * drop, 0.0f);
  show_scope(held && aimed_ >= 1.0f && model->find_socket("scope") && scope_view.get(), held);
  if (!held) return;

  // The weapon's place before the eye: from its points, then moved about its grip.
  const glm::mat4 hip = glm::inverse(socket_or(*model, "hip", glm::translate(glm::mat4(1.0f), -kPlainHold)));
  const glm::mat4 sight = can_aim ? glm::inverse(model->find_socket("sight")->placement) : hip;
  const glm::mat4 base = blend(hip, sight, aim);
  const glm::vec3 grip = base[3];
  const float climb = kind == WeaponKind::gun ? motion.kick_degrees * kick : 0.0f;
  const glm::quat tilt = glm::angleAxis(glm::radians(strike_yaw), glm::vec3(0.0f, 1.0f, 0.0f)) *
                         glm::angleAxis(glm::radians(climb + motion.reload_pitch_degrees * dip - 25.0f * drop),
                                        glm::vec3(1.0f, 0.0f, 0.0f)) *
                         glm::angleAxis(glm::radians(-motion.reload_roll_degrees * dip), glm::vec3(0.0f, 0.0f, 1.0f));
  glm::mat4 placed = glm::translate(glm::mat4(1.0f), grip + offset_) * glm::mat4_cast(tilt) *
                     glm::translate(glm::mat4(1.0f), -grip) * base;

  // Into the model object's parent's space (the weapon's object under the root).
  const eng::Object* parent = held->parent();
  const glm::mat4 in_parent =
      (parent ? glm::inverse(eng::world_matrix(*parent)) : glm::mat4(1.0f)) * eng::world_matrix(*root) * placed;
  eng::Transform& gt = held->transform();
  gt.position = glm::vec3(in_parent[3]);
  gt.rotation = glm::normalize(glm::quat_cast(glm::mat3(in_parent)));

  // The arms stay at their shoulders and reach for the weapon.
  t.position = glm::vec3(arms_rest_[3]);
  t.rotation = glm::normalize(glm::quat_cast(glm::mat3(arms_rest_)));
  eng::Animator* a = animator.get();
  if (!a || !a->model()) return;
  const eng::Model& arms = *a->model();
  const eng::Skeleton& skeleton = arms.skeleton;
  const glm::mat4 to_arms = glm::inverse(arms_rest_);
  const glm::mat4 palm_r = socket_or(arms, "palm_r", glm::mat4(1.0f));
  const glm::mat4 palm_l = socket_or(arms, "palm_l", glm::mat4(1.0f));
  const glm::mat4 right = to_arms * placed * socket_or(*model, "grip", glm::mat4(1.0f)) * glm::inverse(palm_r);
  a->reach({.upper = skeleton.find("upperarm_r"),
            .middle = skeleton.find("forearm_r"),
            .end = skeleton.find("hand_r"),
            .target = right,
            .pole = kRightElbow});

  // The left palm: on the support point, else down out of view; through a reload it fetches a
  // magazine from below and pushes it into the well.
  const glm::mat4 down_palm = glm::translate(glm::mat4(1.0f), kLeftHandDown) *
                              glm::mat4(glm::mat3(placed * socket_or(*model, "support", glm::mat4(1.0f))));
  glm::mat4 left_palm = down_palm;
  if (const eng::ModelSocket* support = model->find_socket("support")) {
    left_palm = placed * support->placement;
    if (const std::optional<glm::mat4> carrying = carry_reload_part(*held, *model, placed, reload_share, left_palm)) {
      left_palm = *carrying;
    } else if (reload_share >= 0.0f) {
      const ReloadHand r = reload_hand(reload_share);
      glm::mat4 at_well = placed * support->placement;
      at_well[3] = placed * glm::vec4(kMagazineWell, 1.0f);
      left_palm = blend(blend(left_palm, at_well, r.well), down_palm, r.down);
    }
  }
  a->reach({.upper = skeleton.find("upperarm_l"),
            .middle = skeleton.find("forearm_l"),
            .end = skeleton.find("hand_l"),
            .target = to_arms * left_palm * glm::inverse(palm_l),
            .pole = kLeftElbow});
}

std::optional<glm::mat4> ViewModel::carry_reload_part(eng::Object& held, const eng::Model& model,
                                                      const glm::mat4& placed, float share,
                                                      const glm::mat4& support_palm) {
  const ReloadPartKind kind = reload_part_kind(model);
  const eng::ModelSocket* socket = model.find_socket(reload_part_name(kind));
  eng::Object* part = nullptr;
  for (eng::Object* child : held.children()) {
    if (child->tag() == kReloadPartTag) part = child;
  }
  auto* look = part ? part->get_component<eng::ModelDescription>() : nullptr;
  if (!socket || !look || !look->model) return std::nullopt;
  const eng::Model& shape = *look->model;

  // The part's seat, just clear below it, and out of view; all in the weapon root's space.
  const glm::mat4 seat = placed * socket->placement;
  const float length = shape.bounds_max.y - shape.bounds_min.y;
  const glm::mat4 below = seat * glm::translate(glm::mat4(1.0f), {0.0f, -(length + kPartClear), 0.0f});
  const glm::mat4 away = glm::translate(glm::mat4(1.0f), kPartAway) * glm::mat4(glm::mat3(seat));
  // The left palm on the part's left side near its lower end, the fingers forward round it.
  glm::mat4 grab(1.0f);
  grab[1] = glm::vec4(0.0f, 0.0f, -1.0f, 0.0f);
  grab[2] = glm::vec4(0.0f, 1.0f, 0.0f, 0.0f);
  // A magazine is held round its lower end; a round by its base, its tip out past the fingers.
  const float grab_y = kind == ReloadPartKind::magazine ? shape.bounds_min.y + kGrabAboveEnd
                                                         : shape.bounds_max.y - kRoundOutOfHand;
  grab[3] = glm::vec4(shape.bounds_min.x, grab_y, 0.0f, 1.0f);

  glm::mat4 at = seat;
  glm::mat4 palm = support_palm;
  bool shown = kind == ReloadPartKind::magazine;
  if (share >= 0.0f) {
    const auto phase = [share](float from, float to) { return smooth((share - from) / (to - from)); };
    const bool magazine = kind == ReloadPartKind::magazine;
    if (magazine) {
      if (share >= kReachPart && share < kPartOut) at = blend(seat, below, phase(kReachPart, kPartOut));
      if (share >= kPartOut && share < kPartAwayAt) at = blend(below, away, phase(kPartOut, kPartAwayAt));
    } else {
      shown = share >= kReachRound && share < kPartHome;
    }
    if (share >= kPartAwayAt && share < kPartBack) at = away;
    if (!magazine && share >= kReachRound && share < kPartBack) at = away;
    if (share >= kPartBack && share < kPartBelow) at = blend(away, below, phase(kPartBack, kPartBelow));
    if (share >= kPartBelow && share < kPartHome) at = blend(below, seat, phase(kPartBelow, kPartHome));

    const float taken = magazine ? kReachPart : kReachRound;
    if (share < taken) {
      palm = blend(support_palm, (magazine ? seat : away) * grab, phase(0.0f, taken));
    } else if (share < kHandReturns) {
      palm = at * grab;
    } else {
      palm = blend(seat * grab, support_palm, phase(kHandReturns, 1.0f));
    }
  }
  const glm::mat4 local = glm::inverse(placed) * at;
  part->transform().position = glm::vec3(local[3]);
  part->transform().rotation = glm::normalize(glm::quat_cast(glm::mat3(local)));
  look->set_enabled(shown && !through_scope_);
  return palm;
}

// Through the scope the arms and gun are out of sight, and the scope's view is before the eye.
void ViewModel::show_scope(bool through, eng::Object* held) {
  if (through == through_scope_) return;
  through_scope_ = through;
  if (eng::Object* view = scope_view.get()) view->set_active(through);
  if (auto* d = object().get_component<eng::ModelDescription>()) d->set_enabled(!through);
  // The gun hidden is remembered, so that it shows again even once another is in hand.
  if (through) scoped_ = held;
  if (eng::Object* gun = scoped_.get()) {
    if (auto* d = gun->get_component<eng::ModelDescription>()) d->set_enabled(!through);
  }
  if (!through) scoped_ = nullptr;
}

std::optional<DrawnMuzzle> ViewModel::muzzle() const {
  const eng::Object* held = weapon_model();
  const eng::Object* root = object().parent();
  const eng::Object* camera = root ? root->parent() : nullptr;
  const auto* description = held ? held->get_component<eng::ModelDescription>() : nullptr;
  if (!description || !description->model || !camera) return std::nullopt;
  const eng::ModelSocket* socket = description->model->find_socket("muzzle");
  if (!socket) return std::nullopt;
  const glm::mat4 at = eng::world_matrix(*held) * socket->placement;
  const auto* lens = camera->get_component<eng::CameraDescription>();
  const float fov = lens ? lens->field_of_view : eng::CameraDescription{}.field_of_view;
  const glm::mat4 eye = eng::world_matrix(*camera);
  const glm::vec3 from = eng::hand_point_in_world(eye, fov, glm::vec3(at[3]));
  const glm::vec3 ahead = eng::hand_point_in_world(eye, fov, glm::vec3(at * glm::vec4(0.0f, 0.0f, -0.5f, 1.0f)));
  const glm::vec3 way = ahead - from;
  const float l = glm::length(way);
  return DrawnMuzzle{from, l > 1e-5f ? way / l : glm::vec3(-eye[2])};
}

}  // namespace kit
