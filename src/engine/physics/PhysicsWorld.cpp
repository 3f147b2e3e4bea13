// The physics world. Sections:
//   [records]   what the world keeps for each collider and body
//   [joining]   colliders and bodies entering and leaving
//   [stepping]  the fixed steps and the pose sync around them
//   [reports]   contact begin and trigger enter/stay/exit
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/internal/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace engine::physics {
namespace {

// Sum of transform versions from the object to its root: changes whenever the
// object or any parent moves, so a static collider re-reads its pose only then.
unsigned poseStamp(const Object& o) {
  unsigned s = 0;
  for (const Object* at = &o; at; at = at->parent()) s += at->transform().version();
  return s;
}

Vec3 worldScale(const Object& o) {
  const Mat4 m = o.transform().worldMatrix();
  return {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
}

// The first RigidBody on the object or a parent: the body a collider belongs to.
RigidBody* owningBody(Object& o) {
  for (Object* at = &o; at; at = at->parent())
    if (auto* b = at->getComponent<RigidBody>()) return b;
  return nullptr;
}

// Two objects touching, keyed the same way whichever comes first.
struct TouchingPair {
  std::uint64_t key = 0;
  ObjectId a, b;
  bool operator<(const TouchingPair& o) const { return key < o.key; }
  bool operator==(const TouchingPair& o) const { return key == o.key; }
};

TouchingPair touchingPair(ObjectId a, ObjectId b) {
  std::uint32_t x = a.index, y = b.index;
  if (x > y) std::swap(x, y);
  return {(static_cast<std::uint64_t>(x) << 32) | y, a, b};
}

}  // namespace

// [records] -------------------------------------------------------------------

// What a Bullet collision object's user pointer leads back to.
struct Owner {
  ObjectId object;
  bool trigger = false;
};

// The bodies a trigger's lists hold without growing: a car, and a few more.
constexpr std::size_t kTriggerRoom = 8;
// Box triggers that left the world, kept for the next ones to join.
constexpr std::size_t kSpareTriggers = 4;

struct StaticRecord {
  Collider* collider = nullptr;
  Owner owner;
  std::unique_ptr<btTriangleMesh> mesh;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // a btPairCachingGhostObject for triggers
  unsigned stamp = ~0u;
  std::vector<ObjectId> inside, insideNow;  // triggers: bodies overlapping (sorted by index)
  Vec3 boxHalf{0};                          // a box's half size, to tell whether a spare's box fits
  std::size_t slot = 0;                     // its place in Impl::statics
  bool joined = false;                      // in Bullet's world (see Impl::joinWaiting)
};

struct BodyRecord {
  RigidBody* body = nullptr;
  Owner owner;
  std::vector<std::unique_ptr<btCollisionShape>> parts;
  std::unique_ptr<btCompoundShape> shape;
  std::unique_ptr<btRigidBody> rigid;
  unsigned stamp = ~0u;
};

namespace {

// Bullet's default pools hold 4096 contact manifolds and 4096 pair
// algorithms (4.4 MB) up front; a parking level has a few dozen touching
// pairs. Past the pools Bullet takes more from the heap, so a crowd of
// contacts still works, only no longer from the pool.
btDefaultCollisionConstructionInfo collisionPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

}  // namespace

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration configuration{collisionPools()};
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btGhostPairCallback ghostPairs;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
  // In the order they were added. One that left is null until the next step
  // closes the gaps, so that leaving costs no search and no shift; those from
  // `waitingFrom` on have not joined Bullet's world yet.
  std::vector<std::unique_ptr<StaticRecord>> statics;
  std::size_t waitingFrom = 0;
  bool staticsHaveGaps = false;
  std::vector<StaticRecord*> joining;                           // scratch for joinWaiting
  std::vector<std::pair<std::size_t, std::size_t>> joinRanges;  // likewise
  std::vector<std::unique_ptr<BodyRecord>> bodies;
  std::vector<PhysicsWorld::StepListener*> listeners;
  std::vector<TouchingPair> touching, touchingNow, begun;  // sorted by key
  std::vector<ObjectId> insideBefore, insideAfter;         // scratch for trigger reports
  // A checkpoint reached hides itself and shows the next one in the same
  // step: the next takes over its record and ghost object (and its box, of
  // one size), so that passing a checkpoint makes nothing new mid-drive.
  std::vector<std::unique_ptr<StaticRecord>> spareTriggers;
  btManifoldArray manifolds;

  Impl() {
    spareTriggers.reserve(kSpareTriggers);
    insideBefore.reserve(kTriggerRoom);
    insideAfter.reserve(kTriggerRoom);
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
    dynamics.setGravity(btVector3(0, -9.81f, 0));
    dynamics.setForceUpdateAllAabbs(false);  // static colliders update their box when they move
  }
  ~Impl() {
    for (auto& b : bodies) dynamics.removeRigidBody(b->rigid.get());
    for (auto& s : statics)
      if (s && s->joined) dynamics.removeCollisionObject(s->object.get());
  }

  // Bullet keeps its colliders in a tree of boxes that grows a leaf at a time.
  // Added in the order a level lists them (checkpoints along the route, a
  // fence of cones), each new leaf lands beside the last one and the tree
  // becomes a chain that every later addition walks: building went with the
  // square of the colliders. So colliders wait here until physics next needs
  // them, and then join middle first along their widest spread, which keeps
  // the tree balanced and joining them n log n.
  void joinWaiting() {
    if (waitingFrom == statics.size()) return;
    joining.clear();
    for (std::size_t i = waitingFrom; i < statics.size(); ++i)
      if (statics[i]) joining.push_back(statics[i].get());
    waitingFrom = statics.size();
    if (joining.empty()) return;
    // One alone (a checkpoint shown while driving) has nothing to balance,
    // and stable_sort would allocate its buffer even for one.
    if (joining.size() == 1) {
      join(*joining[0]);
      return;
    }
    btVector3 lo = joining[0]->object->getWorldTransform().getOrigin(), hi = lo;
    for (const StaticRecord* r : joining) {
      lo.setMin(r->object->getWorldTransform().getOrigin());
      hi.setMax(r->object->getWorldTransform().getOrigin());
    }
    const int axis = (hi - lo).maxAxis();
    std::stable_sort(joining.begin(), joining.end(), [axis](const StaticRecord* a, const StaticRecord* b) {
      return a->object->getWorldTransform().getOrigin()[axis] < b->object->getWorldTransform().getOrigin()[axis];
    });
    // Breadth first over halves: the middle, then the middles of each half, ...
    // The ranges are kept from join to join, so that colliders shown together
    // mid-level allocate no list once it has grown.
    std::vector<std::pair<std::size_t, std::size_t>>& ranges = joinRanges;
    ranges.assign(1, {0, joining.size()});
    for (std::size_t next = 0; next < ranges.size(); ++next) {
      const auto [from, to] = ranges[next];
      const std::size_t mid = from + (to - from) / 2;
      join(*joining[mid]);
      if (mid > from) ranges.emplace_back(from, mid);
      if (mid + 1 < to) ranges.emplace_back(mid + 1, to);
    }
  }

  void join(StaticRecord& rec) {
    rec.joined = true;
    if (rec.owner.trigger) {
      // Triggers meet rigid bodies only: never static ground, kerbs or obstacles.
      dynamics.addCollisionObject(rec.object.get(), btBroadphaseProxy::SensorTrigger,
                                  btBroadphaseProxy::DefaultFilter | btBroadphaseProxy::KinematicFilter);
    } else {
      dynamics.addRigidBody(static_cast<btRigidBody*>(rec.object.get()), btBroadphaseProxy::StaticFilter,
                            btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
  }

  void closeGaps() {
    joinWaiting();
    if (!staticsHaveGaps) return;
    staticsHaveGaps = false;
    std::erase(statics, nullptr);
    for (std::size_t i = 0; i < statics.size(); ++i) statics[i]->slot = i;
    waitingFrom = statics.size();
  }
};

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const { return toVec3(impl_->dynamics.getGravity()); }
void PhysicsWorld::setGravity(const Vec3& g) { impl_->dynamics.setGravity(toBt(g)); }
namespace {

// What the static casts see: solid static colliders (ground, kerbs, walls,
// parked obstacles), never triggers, bodies or kinematic objects.
bool isSolidStatic(const btBroadphaseProxy* proxy) {
  const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return o->isStaticObject() && !o->isKinematicObject() &&
         !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

}  // namespace

std::optional<float> PhysicsWorld::rayCastStatic(const Vec3& from, const Vec3& to) const {
  struct StaticOnly : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return isSolidStatic(proxy); }
  };
  impl_->joinWaiting();  // so that colliders made since the last step are seen too
  StaticOnly hit(toBt(from), toBt(to));
  impl_->dynamics.rayTest(toBt(from), toBt(to), hit);
  if (!hit.hasHit()) return std::nullopt;
  return hit.m_closestHitFraction;
}

std::optional<float> PhysicsWorld::sphereCastStatic(const Vec3& from, const Vec3& to, float radius) const {
  if (glm::length(to - from) < 1e-5f) return std::nullopt;
  struct StaticOnly : btCollisionWorld::ClosestConvexResultCallback {
    using ClosestConvexResultCallback::ClosestConvexResultCallback;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return isSolidStatic(proxy); }
  };
  const btSphereShape sphere(std::max(radius, 1e-3f));  // on the stack: a cast allocates nothing
  btTransform start, end;
  start.setIdentity();
  end.setIdentity();
  start.setOrigin(toBt(from));
  end.setOrigin(toBt(to));
  impl_->joinWaiting();  // a cast before the first step still sees the level
  StaticOnly hit(toBt(from), toBt(to));
  impl_->dynamics.convexSweepTest(&sphere, start, end, hit);
  if (!hit.hasHit()) return std::nullopt;
  return hit.m_closestHitFraction;
}

void* PhysicsWorld::nativeWorld() const {
  impl_->joinWaiting();  // whoever reads Bullet's world directly sees every collider
  return &impl_->dynamics;
}
void PhysicsWorld::addStepListener(StepListener& l) { impl_->listeners.push_back(&l); }
void PhysicsWorld::removeStepListener(StepListener& l) { std::erase(impl_->listeners, &l); }

// [joining] -------------------------------------------------------------------

namespace {

Vec3 boxHalf(const Collider& c, const Vec3& scale) { return glm::max(glm::abs(c.size() * scale) * 0.5f, Vec3(0.005f)); }

std::unique_ptr<btCollisionShape> makeShape(const Collider& c, const Vec3& scale,
                                            std::unique_ptr<btTriangleMesh>& mesh) {
  if (c.shape() == Collider::Shape::Mesh) {
    const auto& t = c.triangles();
    if (t.size() < 3 || t.size() % 3 != 0) {
      Log::error("collider on '" + c.object().path() +
                 "': a mesh needs whole triangles (3 vertices each); using a box");
    } else {
      mesh = std::make_unique<btTriangleMesh>();
      for (std::size_t i = 0; i < t.size(); i += 3)
        mesh->addTriangle(toBt(t[i] * scale), toBt(t[i + 1] * scale), toBt(t[i + 2] * scale));
      return std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    }
  }
  return std::make_unique<btBoxShape>(toBt(boxHalf(c, scale)));
}

// A spare box trigger taken over by `c`, or null when there is none or `c`
// is a mesh. Its lists keep their room; its box is made anew only when the
// size differs.
std::unique_ptr<StaticRecord> takeSpare(std::vector<std::unique_ptr<StaticRecord>>& spares, const Collider& c,
                                        const Vec3& scale) {
  if (spares.empty() || c.shape() == Collider::Shape::Mesh) return nullptr;
  std::unique_ptr<StaticRecord> rec = std::move(spares.back());
  spares.pop_back();
  rec->inside.clear();
  rec->insideNow.clear();
  rec->joined = false;
  const Vec3 half = boxHalf(c, scale);
  if (half != rec->boxHalf) {
    rec->shape = std::make_unique<btBoxShape>(toBt(half));
    rec->boxHalf = half;
  }
  return rec;
}

btTransform colliderPose(const Collider& c) {
  const Transform& t = c.object().transform();
  const Vec3 scaledCenter = c.center() * worldScale(c.object());
  return toBt(t.position() + t.rotation() * scaledCenter, t.rotation());
}

// A new record for `c`, with its shape and its Bullet object.
std::unique_ptr<StaticRecord> makeRecord(const Collider& c, const Vec3& scale) {
  auto rec = std::make_unique<StaticRecord>();
  rec->shape = makeShape(c, scale, rec->mesh);
  if (!rec->mesh) rec->boxHalf = boxHalf(c, scale);
  if (c.isTrigger()) {
    auto ghost = std::make_unique<btPairCachingGhostObject>();
    ghost->setCollisionFlags(ghost->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    ghost->setActivationState(DISABLE_DEACTIVATION);
    rec->object = std::move(ghost);
    // Room for the cars in it, so that driving into a checkpoint allocates
    // nothing in the frame it reports the entry.
    rec->inside.reserve(kTriggerRoom);
    rec->insideNow.reserve(kTriggerRoom);
  } else {
    // A static rigid body (no mass), not a bare collision object: the car's
    // wheel rays only stand on rigid bodies.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, rec->shape.get());
    info.m_friction = 0.8f;
    rec->object = std::make_unique<btRigidBody>(info);
  }
  return rec;
}

}  // namespace

void PhysicsWorld::add(Collider& c) {
  if (c.native_) return;
  if (!c.isTrigger()) {
    if (RigidBody* body = owningBody(c.object())) {  // part of a body's shape
      if (body->native_) rebuild(*body);
      return;
    }
  }
  const Vec3 scale = worldScale(c.object());
  std::unique_ptr<StaticRecord> rec = c.isTrigger() ? takeSpare(impl_->spareTriggers, c, scale) : nullptr;
  if (!rec) rec = makeRecord(c, scale);
  rec->collider = &c;
  rec->owner = Owner{c.object().id(), c.isTrigger()};
  rec->object->setCollisionShape(rec->shape.get());
  rec->object->setWorldTransform(colliderPose(c));
  rec->object->setUserPointer(&rec->owner);
  rec->stamp = poseStamp(c.object());
  c.native_ = rec.get();
  rec->slot = impl_->statics.size();
  impl_->statics.push_back(std::move(rec));  // joins Bullet's world when physics next needs it
}

void PhysicsWorld::remove(Collider& c) {
  if (!c.native_) {
    if (!c.isTrigger())
      if (RigidBody* body = owningBody(c.object()); body && body->native_) rebuild(*body);
    return;
  }
  auto* rec = static_cast<StaticRecord*>(c.native_);
  if (rec->joined) impl_->dynamics.removeCollisionObject(rec->object.get());
  c.native_ = nullptr;
  std::unique_ptr<StaticRecord> gone = std::move(impl_->statics[rec->slot]);  // leaves a gap
  impl_->staticsHaveGaps = true;
  if (gone->owner.trigger && !gone->mesh && impl_->spareTriggers.size() < kSpareTriggers)
    impl_->spareTriggers.push_back(std::move(gone));
}

void PhysicsWorld::add(RigidBody& b) {
  if (b.native_) return;
  auto rec = std::make_unique<BodyRecord>();
  rec->body = &b;
  rec->owner = Owner{b.object().id(), false};
  rec->shape = std::make_unique<btCompoundShape>();
  const Transform& bodyT = b.object().transform();
  const Quat invRot = glm::inverse(bodyT.rotation());
  const Vec3 bodyPos = bodyT.position();
  // Every solid collider on the body's object and on children that have no body of their own.
  std::vector<Collider*> parts;
  std::function<void(Object&)> gather = [&](Object& o) {
    if (!o.activeInHierarchy()) return;
    if (&o != &b.object() && o.getComponent<RigidBody>()) return;
    for (Collider* c : o.getComponents<Collider>())
      if (!c->isTrigger()) parts.push_back(c);
    for (Object* child : o.children()) gather(*child);
  };
  gather(b.object());
  if (parts.empty()) Log::warning("rigid body on '" + b.object().path() + "' has no solid collider; it has no shape");
  for (Collider* c : parts) {
    if (c->shape() == Collider::Shape::Mesh) {
      Log::warning("collider on '" + c->object().path() + "': a moving body takes boxes only; this mesh is left out");
      continue;
    }
    std::unique_ptr<btTriangleMesh> unusedMesh;
    auto shape = makeShape(*c, worldScale(c->object()), unusedMesh);
    const btTransform world = colliderPose(*c);
    const Vec3 local = invRot * (toVec3(world.getOrigin()) - bodyPos) - b.centerOfMassOffset;
    const Quat localRot = invRot * toQuat(world.getRotation());
    rec->shape->addChildShape(toBt(local, localRot), shape.get());
    rec->parts.push_back(std::move(shape));
  }
  const float mass = b.kinematic_ ? 0.0f : std::max(b.mass, 0.001f);
  btVector3 inertia(0, 0, 0);
  if (mass > 0 && !parts.empty()) rec->shape->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, rec->shape.get(), inertia);
  info.m_friction = b.friction;
  info.m_linearDamping = b.linearDamping;
  info.m_angularDamping = b.angularDamping;
  rec->rigid = std::make_unique<btRigidBody>(info);
  rec->rigid->setWorldTransform(toBt(bodyPos + bodyT.rotation() * b.centerOfMassOffset, bodyT.rotation()));
  rec->rigid->setUserPointer(&rec->owner);
  if (b.kinematic_) {
    rec->rigid->setCollisionFlags(rec->rigid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    rec->rigid->setActivationState(DISABLE_DEACTIVATION);
  } else if (b.neverSleeps) {
    rec->rigid->setActivationState(DISABLE_DEACTIVATION);
  }
  if (b.kinematic_) {
    // Bullet files kinematic bodies with the static ones, where triggers would
    // never see them; they are rigid bodies, so they meet triggers and dynamic
    // bodies, but not static colliders.
    impl_->dynamics.addRigidBody(rec->rigid.get(), btBroadphaseProxy::KinematicFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter ^
                                     btBroadphaseProxy::KinematicFilter);
  } else {
    impl_->dynamics.addRigidBody(rec->rigid.get());
  }
  rec->stamp = poseStamp(b.object());
  b.native_ = rec.get();
  impl_->bodies.push_back(std::move(rec));
}

void PhysicsWorld::remove(RigidBody& b) {
  if (!b.native_) return;
  auto& list = impl_->bodies;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r->body == &b; });
  if (it != list.end()) {
    impl_->dynamics.removeRigidBody((*it)->rigid.get());
    list.erase(it);
  }
  b.native_ = nullptr;
}

void PhysicsWorld::rebuild(RigidBody& b) {
  if (!b.native_) return;
  auto* rec = static_cast<BodyRecord*>(b.native_);
  const btVector3 v = rec->rigid->getLinearVelocity(), w = rec->rigid->getAngularVelocity();
  remove(b);
  add(b);
  if (!b.kinematic_) {
    rec = static_cast<BodyRecord*>(b.native_);
    rec->rigid->setLinearVelocity(v);
    rec->rigid->setAngularVelocity(w);
  }
}

void* RigidBody::nativeBody() const { return native_ ? static_cast<BodyRecord*>(native_)->rigid.get() : nullptr; }

// [stepping] ------------------------------------------------------------------

void PhysicsWorld::physics(World& world) {
  accumulator_ += world.time().deltaTime;
  int steps = 0;
  while (accumulator_ + 1e-9 >= kFixedStep && steps < kMaxStepsPerFrame) {
    step();
    accumulator_ -= kFixedStep;
    ++steps;
  }
  if (steps == kMaxStepsPerFrame && accumulator_ > kFixedStep) accumulator_ = 0;  // a stall: drop the backlog
}

void PhysicsWorld::step() {
  syncBeforeStep();
  for (std::size_t i = 0; i < impl_->listeners.size(); ++i) impl_->listeners[i]->beforeStep(kFixedStep);
  impl_->dynamics.stepSimulation(static_cast<btScalar>(kFixedStep), 0);
  ++stepsRun_;
  syncAfterStep();
  reportContacts();
  reportTriggers();
}

void PhysicsWorld::syncBeforeStep() {
  impl_->closeGaps();
  for (auto& s : impl_->statics) {
    const unsigned stamp = poseStamp(s->collider->object());
    if (stamp == s->stamp) continue;
    s->stamp = stamp;
    s->object->setWorldTransform(colliderPose(*s->collider));
    impl_->dynamics.updateSingleAabb(s->object.get());
  }
  for (auto& b : impl_->bodies) {
    const Object& o = b->body->object();
    const unsigned stamp = poseStamp(o);
    if (stamp == b->stamp && !b->body->kinematic_) continue;
    b->stamp = stamp;
    const Transform& t = o.transform();
    const btTransform pose = toBt(t.position() + t.rotation() * b->body->centerOfMassOffset, t.rotation());
    b->rigid->setWorldTransform(pose);
    b->rigid->setInterpolationWorldTransform(pose);
    if (!b->body->kinematic_) {  // the game placed it: a fresh start
      b->rigid->setLinearVelocity(btVector3(0, 0, 0));
      b->rigid->setAngularVelocity(btVector3(0, 0, 0));
      b->rigid->clearForces();
      b->rigid->activate(true);
    }
  }
}

void PhysicsWorld::syncAfterStep() {
  for (auto& b : impl_->bodies) {
    if (b->body->kinematic_) continue;
    const btTransform& pose = b->rigid->getWorldTransform();
    const Quat rot = toQuat(pose.getRotation());
    Transform& t = b->body->object().transform();
    t.setPosition(toVec3(pose.getOrigin()) - rot * b->body->centerOfMassOffset);
    t.setRotation(rot);
    b->stamp = poseStamp(b->body->object());
  }
}

// [reports] -------------------------------------------------------------------

namespace {

bool touches(const btPersistentManifold& m) {
  for (int i = 0; i < m.getNumContacts(); ++i)
    if (m.getContactPoint(i).getDistance() <= 0.005f) return true;
  return false;
}

const Owner* ownerOf(const btCollisionObject* o) { return static_cast<const Owner*>(o->getUserPointer()); }

}  // namespace

void PhysicsWorld::reportContacts() {
  Impl& im = *impl_;
  im.touchingNow.clear();
  const int n = im.dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = im.dispatcher.getManifoldByIndexInternal(i);
    const Owner* a = ownerOf(m->getBody0());
    const Owner* b = ownerOf(m->getBody1());
    if (!a || !b || a->trigger || b->trigger || !touches(*m)) continue;
    im.touchingNow.push_back(touchingPair(a->object, b->object));
  }
  std::sort(im.touchingNow.begin(), im.touchingNow.end());
  im.touchingNow.erase(std::unique(im.touchingNow.begin(), im.touchingNow.end()), im.touchingNow.end());
  im.begun.clear();
  std::set_difference(im.touchingNow.begin(), im.touchingNow.end(), im.touching.begin(), im.touching.end(),
                      std::back_inserter(im.begun));
  std::swap(im.touching, im.touchingNow);
  for (const TouchingPair& pair : im.begun) {
    const ObjectId ida = pair.a, idb = pair.b;
    Object* a = world_.object(ida);
    Object* b = world_.object(idb);
    if (!a || !b) continue;
    world_.deliverContact(World::ContactStep::Begin, *a, *b);
    if ((b = world_.object(idb)) && (a = world_.object(ida))) world_.deliverContact(World::ContactStep::Begin, *b, *a);
  }
}

void PhysicsWorld::reportTriggers() {
  Impl& im = *impl_;
  auto byIndex = [](ObjectId x, ObjectId y) {
    return x.index < y.index || (x.index == y.index && x.generation < y.generation);
  };
  for (std::size_t i = 0; i < im.statics.size(); ++i) {
    if (!im.statics[i] || !im.statics[i]->owner.trigger) continue;  // a null left in this step's earlier reports
    StaticRecord& s = *im.statics[i];
    auto* ghost = static_cast<btPairCachingGhostObject*>(s.object.get());
    btHashedOverlappingPairCache* cache = ghost->getOverlappingPairCache();
    im.dispatcher.dispatchAllCollisionPairs(cache, im.dynamics.getDispatchInfo(), &im.dispatcher);
    s.insideNow.clear();
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    for (int p = 0; p < pairs.size(); ++p) {
      const btBroadphasePair& pair = pairs[p];
      auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
      auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
      const btCollisionObject* other = o0 == ghost ? o1 : o0;
      const Owner* owner = ownerOf(other);
      if (!owner || owner->trigger || !btRigidBody::upcast(other) ||
          (other->isStaticObject() && !other->isKinematicObject()))
        continue;
      if (!pair.m_algorithm) continue;
      im.manifolds.resize(0);
      pair.m_algorithm->getAllContactManifolds(im.manifolds);
      bool overlap = false;
      for (int k = 0; k < im.manifolds.size() && !overlap; ++k) overlap = touches(*im.manifolds[k]);
      if (overlap) s.insideNow.push_back(owner->object);
    }
    std::sort(s.insideNow.begin(), s.insideNow.end(), byIndex);
    s.insideNow.erase(std::unique(s.insideNow.begin(), s.insideNow.end()), s.insideNow.end());
    const ObjectId triggerId = s.owner.object;
    // Steps may remove this trigger (a deactivation): copy what to report first.
    std::vector<ObjectId>& before = im.insideBefore;
    std::vector<ObjectId>& now = im.insideAfter;
    before = s.inside;
    now = s.insideNow;
    s.inside = s.insideNow;
    auto deliver = [&](World::ContactStep step, ObjectId bodyId) {
      Object* t = world_.object(triggerId);
      Object* b = world_.object(bodyId);
      if (!t || !b) return;
      world_.deliverContact(step, *t, *b);
      if ((t = world_.object(triggerId)) && (b = world_.object(bodyId))) world_.deliverContact(step, *b, *t);
    };
    for (ObjectId id : now)
      deliver(std::binary_search(before.begin(), before.end(), id, byIndex) ? World::ContactStep::TriggerStay
                                                                            : World::ContactStep::TriggerEnter,
              id);
    for (ObjectId id : before)
      if (!std::binary_search(now.begin(), now.end(), id, byIndex)) deliver(World::ContactStep::TriggerExit, id);
  }
}

}  // namespace engine::physics
