#include "kit/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <map>

#include "engine/core/object.h"
#include "engine/log/log.h"
#include "kit/kit_services.h"
#include "kit/physics/pose.h"

namespace kit {

namespace {

// Conversions between glm and Bullet types; Bullet stays inside this file.
btVector3 to_bt(glm::vec3 v) { return {v.x, v.y, v.z}; }
glm::vec3 to_glm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion to_bt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
glm::quat to_glm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

constexpr float kGravity = -9.81f;
// A swept shape's box is widened by this much for the level search: a sweep counts a contact
// within 0.001 m (Bullet's tolerance), so a body whose box is further off cannot be touched, and
// fewer bodies are tested than through the broadphase's wider boxes.
constexpr float kLevelBoxPad = 0.005f;
// How many removed bodies' entries are kept for reuse, and the joints each has room for (a limb
// of a ragdoll has up to five).
constexpr std::size_t kSpareEntries = 256;
constexpr std::size_t kWarmEntries = 64;  // made with the world: ten deaths' limbs
constexpr std::size_t kKeptJoints = 6;
// A body whose top is no higher than this above a capsule's lowest point lies below it.
constexpr float kBelowFeet = 1e-4f;
// Contact manifolds and pair algorithms come from pools made with the world. Characters walk by
// sweeps, so contacts are the dynamic bodies' (limbs, grenades): a hundred ragdolls' worth. Past
// that Bullet takes them from the heap; the default 4096 of each held 4.5 MiB a level.
constexpr int kContactPool = 1024;

btDefaultCollisionConstructionInfo pooled_contacts() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = kContactPool;
  info.m_defaultMaxCollisionAlgorithmPoolSize = kContactPool;
  return info;
}

struct Entry {
  BodyId id = kNoBody;
  BodyKind kind = BodyKind::fixed;
  int layer = 0;
  eng::Handle<eng::Object> object;
  glm::vec3 offset{0.0f};
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> body;
  btTransform last_pose = btTransform::getIdentity();
  std::vector<eng::Handle<eng::Object>> inside;  // triggers: what overlapped after the last step
  std::vector<btTypedConstraint*> joints;
  btDbvtNode* level_leaf = nullptr;  // its place in the level tree, for bodies on the static layer
};

// Something that came into a trigger in the last step.
struct TriggerEntry {
  eng::Handle<eng::Object> trigger;
  eng::Handle<eng::Object> other;
};

Entry* entry_of(const btCollisionObject* body) { return static_cast<Entry*>(body->getUserPointer()); }

// Whether a query should look at this body: on the mask, not a trigger, not part of ignore.
bool query_accepts(const btBroadphaseProxy* proxy, int mask, const eng::Object* ignore) {
  if (!(proxy->m_collisionFilterGroup & mask)) return false;
  const auto* body = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (body->getInternalType() == btCollisionObject::CO_GHOST_OBJECT) return false;
  const Entry* e = entry_of(body);
  if (!e) return false;
  eng::Object* object = e->object.get();
  if (!object) return false;
  return !(ignore && is_within(object, ignore));
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, int mask, const eng::Object* ignore)
      : ClosestRayResultCallback(from, to), mask(mask), ignore(ignore) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return query_accepts(proxy, mask, ignore); }
  int mask;
  const eng::Object* ignore;
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& from, const btVector3& to, int mask, const eng::Object* ignore)
      : ClosestConvexResultCallback(from, to), direction(to - from), mask(mask), ignore(ignore) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return query_accepts(proxy, mask, ignore); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normal_in_world) override {
    btVector3 normal = normal_in_world
                           ? result.m_hitNormalLocal
                           : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    // A contact the shape moves away from (or along) does not block it: it lets a capsule that
    // rests on the floor slide along the floor.
    if (normal.dot(direction) >= -1e-5f) return 1.0f;
    return ClosestConvexResultCallback::addSingleResult(result, normal_in_world);
  }
  btVector3 direction;
  int mask;
  const eng::Object* ignore;
};

struct TouchCallback : btCollisionWorld::ContactResultCallback {
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (point.getDistance() <= 0.0f) touching = true;
    return 0.0f;
  }
  bool touching = false;
};

btTransform pose_of(const eng::Object& object, glm::vec3 offset) {
  const glm::quat rotation = world_rotation(object);
  const glm::vec3 centre = object.world_position() + rotation * offset;
  return btTransform(to_bt(rotation), to_bt(centre));
}

btDbvtVolume bounds_of(const btCollisionObject& body) {
  btVector3 lo, hi;
  body.getCollisionShape()->getAabb(body.getWorldTransform(), lo, hi);
  return btDbvtVolume::FromMM(lo, hi);
}

// Calls visit(entry, its box) for every leaf of tree whose box overlaps volume.
template <class Visit>
void overlapping_leaves(const btDbvt& tree, const btDbvtVolume& volume, btNodeStack& stack, Visit visit) {
  struct Policy : btDbvt::ICollide {
    explicit Policy(Visit& v) : visit(v) {}
    void Process(const btDbvtNode* leaf) override { visit(*static_cast<Entry*>(leaf->data), leaf->volume); }
    Visit& visit;
  } policy(visit);
  tree.collideTVNoStackAlloc(tree.m_root, volume, stack, policy);
}

bool same_pose(const btTransform& a, const btTransform& b) {
  return a.getOrigin() == b.getOrigin() && a.getRotation() == b.getRotation();
}

std::unique_ptr<btCollisionShape> make_shape(const ShapeDef& def) {
  switch (def.kind) {
    case ShapeKind::box: return std::make_unique<btBoxShape>(to_bt(glm::max(def.half_extents, glm::vec3(0.001f))));
    case ShapeKind::sphere: return std::make_unique<btSphereShape>(std::max(def.radius, 0.001f));
    case ShapeKind::capsule: {
      const float radius = std::max(def.radius, 0.001f);
      return std::make_unique<btCapsuleShape>(radius, std::max(def.height - 2.0f * radius, 0.0f));
    }
    case ShapeKind::cylinder: {
      // Bullet's upright cylinder takes its radius from x and its half height from y.
      const float radius = std::max(def.radius, 0.001f);
      return std::make_unique<btCylinderShape>(btVector3(radius, std::max(def.height * 0.5f, 0.001f), radius));
    }
  }
  return std::make_unique<btSphereShape>(0.5f);
}

// Contact points matter only where the solver moves a body. Two bodies that follow their objects
// or stand still (characters' capsules side by side, a capsule on the ground) and a trigger with
// anything never need them, yet a crowd would pay for them every step; triggers read the
// broadphase's overlaps, which stay.
class ContactDispatcher : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return false;
    if (a->getInternalType() == btCollisionObject::CO_GHOST_OBJECT ||
        b->getInternalType() == btCollisionObject::CO_GHOST_OBJECT) {
      return false;
    }
    return btCollisionDispatcher::needsCollision(a, b);
  }
};

}  // namespace

struct PhysicsWorld::Impl {
  explicit Impl(eng::World& w) : world(w), crowd(w) {
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghost_pairs);
    dynamics.setGravity(btVector3(0, kGravity, 0));
    // Only bodies that moved get new bounds (see step), which keeps a level of fixed boxes cheap.
    dynamics.setForceUpdateAllAabbs(false);
    // Room for the first deaths' limbs before any body has been removed.
    spare.reserve(kSpareEntries);
    for (std::size_t i = 0; i < kWarmEntries; ++i) {
      auto node = bodies.extract(bodies.try_emplace(static_cast<BodyId>(i)).first);
      node.mapped().joints.reserve(kKeptJoints);
      spare.push_back(std::move(node));
    }
  }

  // Keeps a body's place in the level tree in step with its pose.
  void place_in_level(Entry& e) {
    if (!e.level_leaf) return;
    btDbvtVolume bounds = bounds_of(*e.body);
    level.update(e.level_leaf, bounds);
  }

  void remove(Entry& e) {
    if (e.level_leaf) {
      level.remove(e.level_leaf);
      e.level_leaf = nullptr;
    }
    for (btTypedConstraint* joint : e.joints) {
      dynamics.removeConstraint(joint);
      // The other end forgets the joint too, so it is deleted once.
      for (auto& [id, other] : bodies) {
        if (&other == &e) continue;
        auto& list = other.joints;
        list.erase(std::remove(list.begin(), list.end(), joint), list.end());
      }
      delete joint;
    }
    e.joints.clear();
    if (auto* rigid = btRigidBody::upcast(e.body.get())) {
      dynamics.removeRigidBody(rigid);
    } else {
      dynamics.removeCollisionObject(e.body.get());
    }
  }

  eng::World& world;
  btDefaultCollisionConfiguration config{pooled_contacts()};
  ContactDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btGhostPairCallback ghost_pairs;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
  std::map<BodyId, Entry> bodies;  // ordered by id, so every pass runs in creation order
  // Entries of removed bodies, emptied, kept with their storage for the next dynamic bodies (a
  // death's ragdoll limbs, a thrown grenade), so adding one takes no new map node or lists.
  std::vector<std::map<BodyId, Entry>::node_type> spare;
  // What one trigger overlaps in this step; swapped with the trigger's list from the previous
  // step, so the lists keep their storage and a steady step allocates nothing.
  std::vector<eng::Handle<eng::Object>> overlapping;
  // A step's trigger entries and one entry's listeners, kept for their storage: a pickup or a
  // trigger crossed allocates nothing.
  std::vector<TriggerEntry> entries;
  std::vector<eng::Handle<eng::Component>> listeners;
  CharacterCrowd crowd;
  // The bodies on the static layer in a tree of their own. A query of the level alone (a
  // character's walk and fall) searches this instead of the broadphase, which holds every
  // character's capsule too: in a crowd that search went past dozens of capsules only to skip them.
  btDbvt level;
  btNodeStack level_stack;  // the level search's stack, kept between searches
  BodyId next_id = 1;
};

PhysicsWorld::PhysicsWorld(eng::World& world) : impl_(std::make_unique<Impl>(world)) {}

PhysicsWorld::~PhysicsWorld() {
  for (auto& [id, e] : impl_->bodies) impl_->remove(e);
  impl_->bodies.clear();
}

PhysicsWorld& PhysicsWorld::of(eng::World& world) {
  Services& kit = services(world);
  if (!kit.physics) {
    kit.physics = std::make_unique<PhysicsWorld>(world);
    world.set_fixed_stepper(kit.physics.get());
  }
  return *kit.physics;
}

PhysicsWorld* PhysicsWorld::find(eng::World& world) {
  Services* kit = find_services(world);
  return kit ? kit->physics.get() : nullptr;
}

BodyId PhysicsWorld::add_body(const BodyDef& def) {
  const BodyId id = impl_->next_id++;
  auto& spare = impl_->spare;
  Entry* kept = nullptr;
  // The kept entries go to bodies that come and go in a fight; the level's and the characters'
  // bodies are made at a load or a spawn and take new ones, so as not to use them up.
  if (!spare.empty() && def.kind == BodyKind::dynamic) {
    auto node = std::move(spare.back());
    spare.pop_back();
    node.key() = id;
    kept = &impl_->bodies.insert(std::move(node)).position->second;
  }
  Entry& e = kept ? *kept : impl_->bodies[id];
  // Every entry has room for a ragdoll limb's joints, so it can serve as one when reused.
  if (!kept) e.joints.reserve(kKeptJoints);
  e.id = id;
  e.kind = def.kind;
  e.layer = def.layer;
  e.object = def.object;
  e.offset = def.offset;
  e.shape = make_shape(def.shape);
  e.last_pose = def.object ? pose_of(*def.object, def.offset) : btTransform::getIdentity();

  if (def.kind == BodyKind::trigger) {
    auto ghost = std::make_unique<btPairCachingGhostObject>();
    ghost->setCollisionShape(e.shape.get());
    ghost->setWorldTransform(e.last_pose);
    ghost->setCollisionFlags(ghost->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    e.body = std::move(ghost);
    e.body->setUserPointer(&e);
    impl_->dynamics.addCollisionObject(e.body.get(), def.layer, def.mask);
    return id;
  }

  const float mass = def.kind == BodyKind::dynamic ? std::max(def.mass, 0.01f) : 0.0f;
  btVector3 inertia(0, 0, 0);
  if (mass > 0.0f) e.shape->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, e.shape.get(), inertia);
  info.m_startWorldTransform = e.last_pose;
  info.m_friction = def.friction;
  info.m_restitution = def.restitution;
  auto rigid = std::make_unique<btRigidBody>(info);
  if (def.kind == BodyKind::kinematic) {
    rigid->setCollisionFlags(rigid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    rigid->setActivationState(DISABLE_DEACTIVATION);
  }
  if (def.kind == BodyKind::dynamic) {
    rigid->setLinearVelocity(to_bt(def.linear_velocity));
    rigid->setDamping(0.05f, 0.3f);
    // Small fast things (grenades) would pass through thin walls without swept tests.
    if (def.shape.kind == ShapeKind::sphere) {
      rigid->setCcdMotionThreshold(def.shape.radius);
      rigid->setCcdSweptSphereRadius(def.shape.radius * 0.9f);
    }
  }
  rigid->setUserPointer(&e);
  impl_->dynamics.addRigidBody(rigid.get(), def.layer, def.mask);
  e.body = std::move(rigid);
  if (def.layer & layer::kStatic) e.level_leaf = impl_->level.insert(bounds_of(*e.body), &e);
  return id;
}

void PhysicsWorld::remove_body(BodyId id) {
  auto it = impl_->bodies.find(id);
  if (it == impl_->bodies.end()) return;
  impl_->remove(it->second);
  auto node = impl_->bodies.extract(it);
  if (impl_->spare.size() >= kSpareEntries) return;
  Entry& e = node.mapped();
  e.body.reset();  // before the shape it holds
  e.shape.reset();
  e.object.reset();
  e.inside.clear();
  e.joints.clear();
  impl_->spare.push_back(std::move(node));
}

bool PhysicsWorld::has_body(BodyId id) const { return impl_->bodies.contains(id); }
CharacterCrowd& PhysicsWorld::crowd() { return impl_->crowd; }

std::size_t PhysicsWorld::contact_pairs() const {
  return static_cast<std::size_t>(impl_->dispatcher.getNumManifolds());
}
std::size_t PhysicsWorld::body_count() const { return impl_->bodies.size(); }

void PhysicsWorld::sync_body(BodyId id) {
  auto it = impl_->bodies.find(id);
  if (it == impl_->bodies.end()) return;
  Entry& e = it->second;
  eng::Object* object = e.object.get();
  if (!object) return;
  const btTransform pose = pose_of(*object, e.offset);
  e.body->setWorldTransform(pose);
  e.body->setInterpolationWorldTransform(pose);
  e.last_pose = pose;
  impl_->dynamics.updateSingleAabb(e.body.get());
  impl_->place_in_level(e);
}

glm::vec3 PhysicsWorld::body_position(BodyId id) const {
  auto it = impl_->bodies.find(id);
  if (it == impl_->bodies.end()) return glm::vec3(0.0f);
  return to_glm(it->second.body->getWorldTransform().getOrigin());
}

glm::vec3 PhysicsWorld::linear_velocity(BodyId id) const {
  auto it = impl_->bodies.find(id);
  if (it == impl_->bodies.end()) return glm::vec3(0.0f);
  if (auto* rigid = btRigidBody::upcast(it->second.body.get())) return to_glm(rigid->getLinearVelocity());
  return glm::vec3(0.0f);
}

void PhysicsWorld::apply_impulse(BodyId id, glm::vec3 impulse, glm::vec3 world_point) {
  auto it = impl_->bodies.find(id);
  if (it == impl_->bodies.end()) return;
  auto* rigid = btRigidBody::upcast(it->second.body.get());
  if (!rigid || it->second.kind != BodyKind::dynamic) return;
  rigid->activate(true);
  rigid->applyImpulse(to_bt(impulse), to_bt(world_point) - rigid->getCenterOfMassPosition());
}

void PhysicsWorld::add_ball_joint(BodyId a, BodyId b, glm::vec3 world_pivot) {
  auto ia = impl_->bodies.find(a);
  auto ib = impl_->bodies.find(b);
  if (ia == impl_->bodies.end() || ib == impl_->bodies.end() || a == b) return;
  auto* ra = btRigidBody::upcast(ia->second.body.get());
  auto* rb = btRigidBody::upcast(ib->second.body.get());
  if (!ra || !rb) return;
  const btVector3 pivot = to_bt(world_pivot);
  auto* joint = new btPoint2PointConstraint(*ra, *rb, ra->getWorldTransform().inverse() * pivot,
                                            rb->getWorldTransform().inverse() * pivot);
  impl_->dynamics.addConstraint(joint, true);
  ia->second.joints.push_back(joint);
  ib->second.joints.push_back(joint);
}

std::optional<RayHit> PhysicsWorld::raycast(glm::vec3 from, glm::vec3 to, int mask, const eng::Object* ignore) const {
  if (from == to) return std::nullopt;
  RayCallback callback(to_bt(from), to_bt(to), mask, ignore);
  impl_->dynamics.rayTest(to_bt(from), to_bt(to), callback);
  if (!callback.hasHit()) return std::nullopt;
  RayHit hit;
  hit.object = entry_of(callback.m_collisionObject)->object.get();
  hit.point = to_glm(callback.m_hitPointWorld);
  hit.normal = to_glm(callback.m_hitNormalWorld);
  hit.distance = glm::length(hit.point - from);
  return hit;
}

std::optional<SweepHit> PhysicsWorld::sweep_capsule(float radius, float height, glm::vec3 from, glm::vec3 to, int mask,
                                                    const eng::Object* ignore) const {
  if (from == to) return std::nullopt;
  btCapsuleShape capsule(radius, std::max(height - 2.0f * radius, 0.0f));
  SweepCallback callback(to_bt(from), to_bt(to), mask, ignore);
  const btTransform start(btQuaternion::getIdentity(), to_bt(from));
  const btTransform end(btQuaternion::getIdentity(), to_bt(to));
  if ((mask & ~layer::kStatic) == 0) {
    // The level alone: every body in its tree whose box meets the swept capsule's box, tested
    // as Bullet's own sweep tests each body its broadphase finds.
    btVector3 lo0, hi0, lo1, hi1;
    capsule.getAabb(start, lo0, hi0);
    capsule.getAabb(end, lo1, hi1);
    const btVector3 pad(kLevelBoxPad, kLevelBoxPad, kLevelBoxPad);
    lo0.setMin(lo1);
    hi0.setMax(hi1);
    // A capsule standing on the floor touches it; moving level or upwards, what lies wholly below
    // its lowest point can only meet it there, face up, and so never blocks it (the sweep would
    // find the contact and drop it). A walk then tests the walls near it, not the floor.
    const bool not_falling = to.y >= from.y;
    const float lowest = lo0.y() + kBelowFeet;
    overlapping_leaves(
        impl_->level, btDbvtVolume::FromMM(lo0 - pad, hi0 + pad), impl_->level_stack,
        [&](Entry& e, const btDbvtVolume& box) {
          if (not_falling && box.Maxs().y() <= lowest) return;
          btCollisionObject* body = e.body.get();
          if (callback.m_closestHitFraction == 0.0f || !callback.needsCollision(body->getBroadphaseHandle())) return;
          btCollisionWorld::objectQuerySingle(&capsule, start, end, body, body->getCollisionShape(),
                                              body->getWorldTransform(), callback, 0.0f);
        });
  } else {
    impl_->dynamics.convexSweepTest(&capsule, start, end, callback, 0.0f);
  }
  if (!callback.hasHit()) return std::nullopt;
  SweepHit hit;
  hit.object = entry_of(callback.m_hitCollisionObject)->object.get();
  hit.fraction = callback.m_closestHitFraction;
  hit.normal = to_glm(callback.m_hitNormalWorld).length() > 0 ? glm::normalize(to_glm(callback.m_hitNormalWorld))
                                                              : glm::vec3(0, 1, 0);
  return hit;
}

void PhysicsWorld::step(float dt) {
  ++steps_;
  auto& dynamics = impl_->dynamics;

  // Bodies that follow their objects take the objects' poses from this frame's scripts.
  for (auto& [id, e] : impl_->bodies) {
    if (e.kind == BodyKind::dynamic) continue;
    eng::Object* object = e.object.get();
    if (!object) continue;
    const btTransform pose = pose_of(*object, e.offset);
    if (same_pose(pose, e.last_pose)) continue;
    e.last_pose = pose;
    e.body->setWorldTransform(pose);
    e.body->setInterpolationWorldTransform(pose);
    dynamics.updateSingleAabb(e.body.get());
    impl_->place_in_level(e);
  }

  // One step of exactly dt: the engine already runs a fixed clock.
  dynamics.stepSimulation(dt, 0, dt);

  for (auto& [id, e] : impl_->bodies) {
    if (e.kind != BodyKind::dynamic || !e.body->isActive()) continue;
    impl_->place_in_level(e);
    eng::Object* object = e.object.get();
    if (!object) continue;
    const btTransform& t = e.body->getWorldTransform();
    const glm::quat rotation = to_glm(t.getRotation());
    set_world_pose(*object, to_glm(t.getOrigin()) - rotation * e.offset, rotation);
  }

  // Trigger entries: what overlaps now and did not after the previous step.
  std::vector<TriggerEntry>& events = impl_->entries;
  events.clear();
  for (auto& [id, e] : impl_->bodies) {
    if (e.kind != BodyKind::trigger) continue;
    eng::Object* self = e.object.get();
    auto* ghost = static_cast<btPairCachingGhostObject*>(e.body.get());
    std::vector<eng::Handle<eng::Object>>& now = impl_->overlapping;
    now.clear();
    for (int i = 0; i < ghost->getNumOverlappingObjects(); ++i) {
      btCollisionObject* other = ghost->getOverlappingObject(i);
      const Entry* oe = entry_of(other);
      if (!oe || oe->kind == BodyKind::trigger || oe->kind == BodyKind::fixed) continue;
      eng::Object* object = oe->object.get();
      if (!object || is_within(object, self)) continue;
      if (std::any_of(now.begin(), now.end(), [&](const auto& h) { return h.get() == object; })) continue;
      TouchCallback touch;
      dynamics.contactPairTest(ghost, other, touch);
      if (touch.touching) now.emplace_back(object);
    }
    for (const auto& h : now) {
      const bool was_inside =
          std::any_of(e.inside.begin(), e.inside.end(), [&](const auto& old) { return old.get() == h.get(); });
      if (!was_inside) events.push_back({e.object, h});
    }
    std::swap(e.inside, now);
  }
  // Scripts run only now, after Bullet has finished; they may add or remove bodies freely.
  for (const TriggerEntry& event : events) {
    eng::Object* trigger = event.trigger.get();
    eng::Object* other = event.other.get();
    if (!trigger || !other) continue;
    std::vector<eng::Handle<eng::Component>>& listeners = impl_->listeners;
    listeners.clear();
    for (const auto& c : trigger->components()) listeners.emplace_back(c.get());
    for (const auto& h : listeners) {
      eng::Component* c = h.get();
      if (c && c->is_active_and_enabled() && (other = event.other.get())) c->trigger_entered(*other);
    }
  }
}

}  // namespace kit
