/*
 * Wraps a Bullet dynamics world so that bodies are addressed by id and a step yields a list of
 * contact events. Add builds a heap-allocated record, ApplyType configures its rigid body for a
 * type, and Insert puts it into the Bullet world; Extract takes it out again for removal,
 * disabling or a type switch. Step runs the simulation once and then lets the contact tracker read
 * the dispatcher's manifolds, which Touching and WakeTouching also scan. The _states vector
 * mirrors type and enabled flag for the inline getters, so code that changes either must update
 * both copies and bump _stateVersion.
 */
#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/physics/BodyShape.h"
#include "platform/physics/MeshContactCallback.h"

namespace sleigh {
namespace {

// Room reserved once; Step clears the vector but keeps its capacity, so a step allocates for
// events only when it exceeds the largest capacity reached so far.
constexpr size_t kReservedEvents = 256;

// Collision filter groups. Solid static and kinematic bodies never meet each other (nothing would respond),
// but both meet triggers that can move, and kinematic bodies meet static triggers: a hand-moved body must
// still pass through gates.
constexpr int kDynamicSolid = 1 << 0;
constexpr int kStaticSolid = 1 << 1;
constexpr int kKinematicSolid = 1 << 2;
constexpr int kStaticTrigger = 1 << 3;
constexpr int kMovingTrigger = 1 << 4;
constexpr int kEverything = kDynamicSolid | kStaticSolid | kKinematicSolid | kStaticTrigger | kMovingTrigger;

// Bullet pairs two bodies only if each one's group is in the other's mask, so a change to one mask
// usually needs its counterpart changed too.
struct FilterGroup {
    int group;
    int mask;
};

// Example: a static solid (group 2, mask 17) and a kinematic solid (group 4, mask 25) fail the
// test, since 4 & 17 is 0. A kinematic solid and a static trigger (group 8, mask 5) pass, since 8
// & 25 and 4 & 5 are both nonzero. No trigger mask holds a trigger group, so triggers never meet
// each other.
FilterGroup FilterFor(BodyType type, bool trigger) {
    if (trigger && type == BodyType::Static) return {kStaticTrigger, kDynamicSolid | kKinematicSolid};
    if (trigger) return {kMovingTrigger, kDynamicSolid | kKinematicSolid | kStaticSolid};
    switch (type) {
        case BodyType::Static:
            return {kStaticSolid, kDynamicSolid | kMovingTrigger};
        case BodyType::Kinematic:
            return {kKinematicSolid, kDynamicSolid | kStaticTrigger | kMovingTrigger};
        default:
            return {kDynamicSolid, kEverything};
    }
}

bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(Quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Takes plain character pointers so that the message string is built only on failure, not on each
// successful call.
void Require(bool ok, const char* operation, const char* message) {
    if (!ok) throw std::invalid_argument(std::string("PhysicsWorld::") + operation + ": " + message);
}

btVector3 ToBullet(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 ToVec3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

btTransform ToBullet(Vec3 position, Quat rotation) {
    const Quat q = rotation.Normalized();
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBullet(position));
}

// Runs before anything is built. Mass is checked for Dynamic bodies only, because Add replaces an
// unusable mass on the other types with 1.
void ValidateDesc(const BodyDesc& d) {
    Require(IsFinite(d.position), "Add", "position must be finite");
    Require(IsFinite(d.rotation), "Add", "rotation must be finite");
    Require(d.type != BodyType::Dynamic || (std::isfinite(d.mass) && d.mass > 0.0f), "Add",
            "a Dynamic body needs a finite mass > 0");
    Require(std::isfinite(d.friction) && d.friction >= 0.0f, "Add", "friction must be >= 0");
    Require(std::isfinite(d.restitution) && d.restitution >= 0.0f, "Add", "restitution must be >= 0");
    Require(std::isfinite(d.linearDamping) && d.linearDamping >= 0.0f && d.linearDamping <= 1.0f, "Add",
            "linearDamping must be in 0..1");
}

}  // namespace

// Lives behind a unique_ptr, so its address holds while _bodies grows; Bullet keeps raw pointers
// to the tag, the shape and the rigid body. The mass and the two flags are kept because ApplyType
// reads them again at each type switch.
struct PhysicsWorld::Body {
    BodyTag tag;
    BodyType type = BodyType::Static;
    float mass = 1.0f;
    bool freezeRotation = false;
    bool continuous = false;
    bool enabled = true;
    std::unique_ptr<BodyShape> shape;  // outlives the rigid body that points at it
    std::unique_ptr<btRigidBody> rigid;
};

// The sizes must be passed to the configuration's constructor, which is where Bullet allocates its
// pools.
btDefaultCollisionConstructionInfo PhysicsWorld::PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kContactPool;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kContactPool;
    return info;
}

PhysicsWorld::PhysicsWorld()
    : _configuration(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      _dispatcher(std::make_unique<btCollisionDispatcher>(_configuration.get())),
      _broadphase(std::make_unique<btDbvtBroadphase>()),
      _solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      _world(std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                       _configuration.get())) {
    // Must be in place before the first step, as the callback corrects contact points while Bullet
    // adds them.
    InstallMeshContactCallback();
    // Bounds of static bodies are worked out when they are added or moved (SetPose), not at every step.
    _world->setForceUpdateAllAabbs(false);
    _world->setGravity(ToBullet(_gravity));
    _events.reserve(kReservedEvents);
}

PhysicsWorld::~PhysicsWorld() {
    // The bodies are declared after the Bullet world and so are destroyed before it; without this
    // loop the world's destructor would reach freed bodies. Disabled ones have already left it.
    for (const auto& body : _bodies) {
        if (body && body->enabled) _world->removeRigidBody(body->rigid.get());
    }
}

// Ids are the index in _bodies plus one. Removal empties a slot without erasing it, so an id is
// never reused and a stale one finds nothing.
BodyId PhysicsWorld::Add(const BodyDesc& desc) {
    ValidateDesc(desc);
    if (_bodies.size() >= std::numeric_limits<BodyId>::max() - 1)
        throw std::length_error("PhysicsWorld: ids exhausted");
    auto body = std::make_unique<Body>();
    body->tag = {BodyId(_bodies.size() + 1), desc.user, desc.trigger};
    // Only a Dynamic body needs a mass now; the others keep a usable one for a later switch.
    body->mass = std::isfinite(desc.mass) && desc.mass > 0.0f ? desc.mass : 1.0f;
    body->freezeRotation = desc.freezeRotation;
    body->continuous = desc.continuous;
    // Made before the body enters the world or the vectors, so an exception here leaves no
    // half-added body behind.
    body->shape = std::make_unique<BodyShape>(desc.shape, desc.type == BodyType::Dynamic, &_meshes);

    // The zero mass is a placeholder that ApplyType replaces. With no motion state, poses are read
    // and written directly on the rigid body.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &body->shape->Root());
    info.m_friction = desc.friction;
    info.m_restitution = desc.restitution;
    info.m_linearDamping = desc.linearDamping;
    body->rigid = std::make_unique<btRigidBody>(info);
    body->rigid->setUserPointer(&body->tag);
    // Has to precede ApplyType, which copies this transform as the start of motion and derives the
    // world-space inertia from its rotation.
    body->rigid->setWorldTransform(ToBullet(desc.position, desc.rotation));
    ApplyType(*body, desc.type);
    Insert(*body);
    _states.push_back({body->type, body->enabled});
    ++_stateVersion;
    _bodies.push_back(std::move(body));
    return _bodies.back()->tag.id;
}

void PhysicsWorld::Remove(BodyId id) {
    Body* body = Find(id);
    if (!body) return;
    // Bullet must let go of the rigid body before reset frees it.
    if (body->enabled) Extract(*body);
    _contacts.Forget(id);
    _bodies[id - 1].reset();
    _states[id - 1] = State{};
    ++_stateVersion;
}

bool PhysicsWorld::Exists(BodyId id) const { return Find(id) != nullptr; }

void PhysicsWorld::SetEnabled(BodyId id, bool enabled) {
    Body* body = Find(id);
    if (!body || body->enabled == enabled) return;
    // Extract comes first, while the manifolds that name the neighbours to wake still exist. On
    // the way back, the flag has to be set before Insert, which ignores disabled bodies.
    if (!enabled) Extract(*body);
    body->enabled = enabled;
    _states[id - 1].enabled = enabled;
    ++_stateVersion;
    if (!enabled) return;
    // Reappearing is not a move: a kinematic body posed while disabled must not push with the jump.
    body->rigid->setInterpolationWorldTransform(body->rigid->getWorldTransform());
    Insert(*body);
}

void PhysicsWorld::SetPose(BodyId id, Vec3 position, Quat rotation) {
    Require(IsFinite(position) && IsFinite(rotation), "SetPose", "position and rotation must be finite");
    Body* body = Find(id);
    if (!body) return;
    btRigidBody& rigid = *body->rigid;
    if (body->type == BodyType::Static) WakeTouching(*body);  // what rests on a moved floor must notice
    const btTransform pose = ToBullet(position, rotation);
    rigid.setWorldTransform(pose);
    // A kinematic body keeps its last stepped pose as the start of its move, from which Bullet derives the
    // velocity it pushes with; the others jump.
    if (body->type != BodyType::Kinematic) rigid.setInterpolationWorldTransform(pose);
    // Outside the world a body has no broadphase entry to update; Insert works out its bounds when
    // it returns.
    if (!body->enabled) return;
    _world->updateSingleAabb(&rigid);
    if (body->type == BodyType::Dynamic) rigid.activate(true);
}

Vec3 PhysicsWorld::Position(BodyId id) const {
    const Body* body = Find(id);
    return body ? ToVec3(body->rigid->getWorldTransform().getOrigin()) : Vec3::Zero();
}

Quat PhysicsWorld::Rotation(BodyId id) const {
    const Body* body = Find(id);
    if (!body) return Quat::Identity();
    const btQuaternion q = body->rigid->getWorldTransform().getRotation();
    return {q.x(), q.y(), q.z(), q.w()};
}

Vec3 PhysicsWorld::Velocity(BodyId id) const {
    const Body* body = Find(id);
    return body ? ToVec3(body->rigid->getLinearVelocity()) : Vec3::Zero();
}

void PhysicsWorld::SetVelocity(BodyId id, Vec3 velocity) {
    Require(IsFinite(velocity), "SetVelocity", "velocity must be finite");
    Body* body = Find(id);
    if (!body || body->type != BodyType::Dynamic) return;
    body->rigid->setLinearVelocity(ToBullet(velocity));
    // A sleeping body is not integrated, so without waking it the new velocity would have no
    // effect.
    body->rigid->activate(true);
}

void PhysicsWorld::AddForce(BodyId id, Vec3 force) {
    Require(IsFinite(force), "AddForce", "force must be finite");
    Body* body = Find(id);
    if (!body || body->type != BodyType::Dynamic) return;
    // Bullet sums the forces applied between steps and clears them at the end of the step, so
    // several calls before one Step add up.
    body->rigid->applyCentralForce(ToBullet(force));
    body->rigid->activate(true);
}

void PhysicsWorld::SetType(BodyId id, BodyType type) {
    Body* body = Find(id);
    if (!body || body->type == type) return;
    // Checked before Extract, so a refused switch leaves the body as it was, still in the world.
    Require(type != BodyType::Dynamic || !body->shape->IsTriangleMesh(), "SetType",
            "a triangle-mesh body cannot become Dynamic");
    // Bullet fixes the filter group, and whether the body counts as static, when it is added, so a
    // new type takes effect only by leaving and re-entering. A disabled body is just reconfigured,
    // as Insert skips it.
    if (body->enabled) Extract(*body);
    ApplyType(*body, type);
    Insert(*body);
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
    Require(std::isfinite(mass) && mass > 0.0f, "SetMass", "mass must be finite and > 0");
    Body* body = Find(id);
    if (!body) return;
    // Stored for every type, so a mass set on a static or kinematic body applies once it becomes
    // Dynamic.
    body->mass = mass;
    if (body->type != BodyType::Dynamic) return;
    body->rigid->setMassProps(mass, body->shape->LocalInertia(mass));
    body->rigid->updateInertiaTensor();
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    Require(IsFinite(gravity), "SetGravity", "gravity must be finite");
    _gravity = gravity;
    _world->setGravity(ToBullet(gravity));
    for (const auto& body : _bodies) {
        if (body && body->enabled && body->type == BodyType::Dynamic) body->rigid->activate(true);
    }
}

void PhysicsWorld::Step(float dt) {
    Require(std::isfinite(dt) && dt > 0.0f, "Step", "dt must be finite and > 0");
    // Cleared before stepping because the tracker appends. The tracker must run after the step,
    // when the manifolds describe the new poses.
    _events.clear();
    _world->stepSimulation(dt, 0, dt);  // no sub-stepping: exactly one step of dt
    _contacts.Update(*_dispatcher, _events);
}

bool PhysicsWorld::RaycastStatic(Vec3 from, Vec3 to, RayHit& hit) const {
    // Bad or zero-length segments give false instead of throwing, unlike the setters, and `hit` is
    // left untouched on each false return.
    if (!IsFinite(from) || !IsFinite(to) || (to - from).SqrLength() == 0.0f) return false;
    btCollisionWorld::ClosestRayResultCallback closest(ToBullet(from), ToBullet(to));
    // The ray passes as a moving solid that meets static solids only.
    closest.m_collisionFilterGroup = kDynamicSolid;
    // The test is mutual: static solids have kDynamicSolid in their mask and so accept the ray,
    // while the ray's own mask rejects every other group.
    closest.m_collisionFilterMask = kStaticSolid;
    _world->rayTest(closest.m_rayFromWorld, closest.m_rayToWorld, closest);
    if (!closest.hasHit()) return false;
    hit.point = ToVec3(closest.m_hitPointWorld);
    hit.normal = ToVec3(closest.m_hitNormalWorld.normalized());
    return true;
}

uint64_t PhysicsWorld::User(BodyId id) const {
    const Body* body = Find(id);
    return body ? body->tag.user : 0;
}

// Null covers the reserved id, ids not yet handed out and removed bodies, whose slot is empty.
PhysicsWorld::Body* PhysicsWorld::Find(BodyId id) {
    return id == kNoBody || id > _bodies.size() ? nullptr : _bodies[id - 1].get();
}

const PhysicsWorld::Body* PhysicsWorld::Find(BodyId id) const {
    return id == kNoBody || id > _bodies.size() ? nullptr : _bodies[id - 1].get();
}

void PhysicsWorld::Insert(Body& body) {
    if (!body.enabled) return;
    const FilterGroup filter = FilterFor(body.type, body.tag.trigger);
    _world->addRigidBody(body.rigid.get(), filter.group, filter.mask);
    if (body.type == BodyType::Dynamic) body.rigid->activate(true);
}

// The body must be in the world. Waking comes first because removal discards the manifolds that
// tell who was touching; a sleeping neighbour would otherwise hang in the air where its support
// had been.
void PhysicsWorld::Extract(Body& body) {
    WakeTouching(body);
    _world->removeRigidBody(body.rigid.get());
}

// Resets everything that depends on the type and leaves the body at rest. Filters are not touched
// here, so a body already in the world must be extracted before and inserted after.
void PhysicsWorld::ApplyType(Body& body, BodyType type) {
    btRigidBody& rigid = *body.rigid;
    body.type = type;
    if (body.tag.id <= _states.size()) _states[body.tag.id - 1].type = type;  // (Add records it after)
    ++_stateVersion;
    const bool dynamic = type == BodyType::Dynamic;
    // A zero mass makes Bullet mark the body static and a positive one clears that mark, so this
    // has to run before the collision flags are read below.
    rigid.setMassProps(dynamic ? body.mass : 0.0f,
                       dynamic ? body.shape->LocalInertia(body.mass) : btVector3(0, 0, 0));
    int flags = rigid.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (body.tag.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (type == BodyType::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    // Bullet runs the contact-added callback when either body of a pair carries this flag, so
    // marking the dynamic side is enough and the mesh needs none.
    if (dynamic && !body.tag.trigger) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;  // mesh edges
    rigid.setCollisionFlags(flags);
    rigid.setAngularFactor(body.freezeRotation ? 0.0f : 1.0f);
    rigid.updateInertiaTensor();
    rigid.setLinearVelocity(btVector3(0, 0, 0));
    rigid.setAngularVelocity(btVector3(0, 0, 0));
    rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
    // Kinematic bodies never sleep, so a pose set by hand is always seen by triggers.
    rigid.forceActivationState(type == BodyType::Kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    const float inner = body.shape->InnerRadius();
    const bool ccd = dynamic && body.continuous && inner > 0.0f;
    // With an inner radius of 0.2 m, a body that moves more than 0.1 m in one step is swept as a
    // 0.16 m sphere, which stays inside the shape. Zero turns the sweep off.
    rigid.setCcdMotionThreshold(ccd ? inner * 0.5f : 0.0f);
    rigid.setCcdSweptSphereRadius(ccd ? inner * 0.8f : 0.0f);
}

int PhysicsWorld::Touching(BodyId id, ContactPoint* out, int capacity) const {
    const Body* body = Find(id);
    if (!body) return 0;
    const btCollisionObject* self = body->rigid.get();
    int written = 0;
    const int count = _dispatcher->getNumManifolds();
    // Scans all manifolds of the world, so the cost grows with every touching pair and not just
    // this body's. A capacity of zero or less writes nothing.
    for (int i = 0; i < count && written < capacity; ++i) {
        const btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
        if (m->getBody0() != self && m->getBody1() != self) continue;
        const btCollisionObject* other = m->getBody0() == self ? m->getBody1() : m->getBody0();
        if (other->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) continue;
        // Bullet's normal points from body1 toward body0.
        const float toSelf = m->getBody0() == self ? 1.0f : -1.0f;
        for (int j = 0; j < m->getNumContacts() && written < capacity; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Bullet keeps points that have already separated a little. A gap of 0.005 m still
            // counts as touching, one of 0.01 m does not, and overlap gives a negative distance.
            if (pt.getDistance() >= ContactTracker::kKeepSeparation) continue;
            // The two surface points differ by the gap or the overlap, so their midpoint is
            // reported.
            out[written++] = {ToVec3((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f),
                              ToVec3(pt.m_normalWorldOnB) * toSelf, pt.getDistance()};
        }
    }
    return written;
}

// Does not look at contact points, so a neighbour that shares a manifold without touching is woken
// too.
void PhysicsWorld::WakeTouching(const Body& body) {
    const btCollisionObject* self = body.rigid.get();
    const int count = _dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
        if (m->getBody0() != self && m->getBody1() != self) continue;
        const btCollisionObject* other = m->getBody0() == self ? m->getBody1() : m->getBody0();
        // The manifold hands out const objects, but waking changes the body, hence the cast.
        const_cast<btCollisionObject*>(other)->activate(true);
    }
}

}  // namespace sleigh
