#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/physics/BodyDesc.h"
#include "platform/physics/BodyId.h"
#include "platform/physics/ContactEvent.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/TriangleMeshCache.h"

class btDefaultCollisionConfiguration;
struct btDefaultCollisionConstructionInfo;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;

namespace sleigh {

/// A Bullet dynamics world stepped by hand, one fixed step per Step call, that reports contact changes as
/// events after each step. Knows nothing of scene objects: bodies are ids with an opaque user handle.
///
/// Errors: a description or value that cannot be simulated (non-finite numbers, a non-positive mass or
/// step, a bad mesh) throws std::invalid_argument naming the field. Unknown or removed ids are ignored by
/// setters, and getters return zero, identity, Static or 0.
///
/// Events: after each Step, pairs of bodies that started or stopped touching give CollisionBegan and
/// CollisionEnded, one addressed to each side of the pair; a body starting to overlap a trigger gives one
/// TriggerEntered addressed to the trigger. Removing a body reports, at the next Step, CollisionEnded to
/// each body it touched (none to the removed body); disabling one reports CollisionEnded to both sides.
class PhysicsWorld {
public:
    static constexpr Vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};  ///< metres per second squared

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Creates a body, enabled, and returns its new id.
    BodyId Add(const BodyDesc& desc);
    /// Destroys a body; unknown ids are ignored.
    void Remove(BodyId id);
    bool Exists(BodyId id) const;
    /// Changes whenever a body is added or removed, enabled or disabled, or changes type.
    uint64_t StateVersion() const { return _stateVersion; }

    /// A disabled body is out of the simulation: it neither touches nor triggers, and keeps its pose.
    void SetEnabled(BodyId id, bool enabled);
    /// Inline, as Type: the engine asks both of every body at every step.
    bool Enabled(BodyId id) const { return id != kNoBody && id <= _states.size() && _states[id - 1].enabled; }

    /// Teleports the body (metres, world space). A kinematic body moves there during the next step, so it
    /// pushes what it meets and Velocity reports the move.
    void SetPose(BodyId id, Vec3 position, Quat rotation);
    Vec3 Position(BodyId id) const;  ///< metres, world space
    Quat Rotation(BodyId id) const;

    Vec3 Velocity(BodyId id) const;  ///< metres per second; kinematic: derived from the last step's move
    /// Metres per second; Dynamic bodies only (a kinematic body's velocity follows its SetPose moves).
    void SetVelocity(BodyId id, Vec3 velocity);
    /// Newtons, at the centre of mass, for the next Step only; Dynamic bodies only.
    void AddForce(BodyId id, Vec3 force);

    /// Switches the body's type at run time. Either switch starts the body at rest; a mesh body cannot
    /// become Dynamic (std::invalid_argument).
    void SetType(BodyId id, BodyType type);
    BodyType Type(BodyId id) const {
        return id != kNoBody && id <= _states.size() ? _states[id - 1].type : BodyType::Static;
    }
    /// Kilograms, > 0; takes effect while the body is Dynamic.
    void SetMass(BodyId id, float mass);

    /// Metres per second squared; default kDefaultGravity.
    void SetGravity(Vec3 gravity);
    Vec3 Gravity() const { return _gravity; }

    /// Runs one fixed step of dt seconds (> 0), then collects the step's contact events.
    void Step(float dt);
    /// The events of the last Step, in a deterministic order; replaced at the next Step.
    const std::vector<ContactEvent>& Events() const { return _events; }
    /// The points where the body touches another solid body after the last Step (closer than
    /// ContactTracker::kKeepSeparation), normals pointing toward it; writes at most `capacity` into `out`
    /// and returns how many it wrote. Triggers are not touched.
    int Touching(BodyId id, ContactPoint* out, int capacity) const;

    uint64_t User(BodyId id) const;

    struct RayHit {
        Vec3 point;   ///< metres, world space
        Vec3 normal;  ///< unit, facing the ray's start
    };
    /// The first surface of a static solid body on the segment from `from` to `to`; triggers and moving
    /// bodies are passed through. False when the segment meets none (or is degenerate).
    bool RaycastStatic(Vec3 from, Vec3 to, RayHit& hit) const;

    /// The underlying Bullet world, for benchmarks and debug drawing; do not add or remove bodies through it.
    btDiscreteDynamicsWorld& BulletWorld() { return *_world; }
    /// The triangle meshes of static bodies, shared by content and kept for the next load of a course.
    TriangleMeshCache& TriangleMeshes() { return _meshes; }

    /// Contact manifolds and collision algorithms Bullet keeps ready in its pools, each. A level of the
    /// game uses at most 4 manifolds and 6 algorithms at once (every bot over 12 levels); a pair beyond
    /// the pool is allocated on the heap, so a crowded world still works. Bullet's default of 4,096 each
    /// costs megabytes touched and tens of milliseconds at every start.
    static constexpr int kContactPool = 64;

private:
    struct Body;
    static btDefaultCollisionConstructionInfo PoolSizes();

    Body* Find(BodyId id);
    const Body* Find(BodyId id) const;
    void Insert(Body& body);
    void Extract(Body& body);
    void ApplyType(Body& body, BodyType type);
    void WakeTouching(const Body& body);

    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    TriangleMeshCache _meshes;                   ///< outlives the bodies whose shapes share its meshes
    std::vector<std::unique_ptr<Body>> _bodies;  // index id - 1; null once removed
    /// What Type and Enabled answer, by id - 1, kept beside the bodies (a removed one: disabled, static).
    struct State {
        BodyType type = BodyType::Static;
        bool enabled = false;
    };
    std::vector<State> _states;
    uint64_t _stateVersion = 0;
    ContactTracker _contacts;
    std::vector<ContactEvent> _events;
    Vec3 _gravity = kDefaultGravity;
};

}  // namespace sleigh
