/*
 * Runs colliders and rigidbodies through whole engine frames and checks what game code can
 * observe: node poses, velocities, contact hooks and logged errors. Helpers build objects carrying
 * a ContactRecorder; a test then runs frames, during which physics creates bodies from the
 * components, steps them, writes simulated poses back to the nodes and dispatches the hooks. The
 * recorders' lists are read afterwards through Seen. Component fields are filled in before the
 * first frame, so the bodies are created from them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/math/Angles.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/spline/SplinePath.h"

namespace sleigh {
namespace {

// At 50 frames a second, the frame counts below convert directly to simulated time: 60 frames are
// 1.2 s.
constexpr double kStepFrame = 0.02;  // one fixed step per frame

// A copy of what a hook was told, kept so that it can be read after the hook has returned and even
// after the other object has been destroyed.
struct SeenCollision {
    std::string other;
    int pointCount = 0;
    // Stays at its default when pointCount is 0, so check the count before reading it.
    ContactPoint first;
};

// Records every contact hook its object receives.
class ContactRecorder : public Behaviour {
public:
    void CollisionBegan(const Collision& c) override { began.push_back(See(c)); }
    void CollisionEnded(const Collision& c) override { ended.push_back(See(c)); }
    // Stores the address for identity checks; the pointer must not be followed once that
    // collider's object is destroyed.
    void TriggerEntered(Collider& other) override { entered.push_back(&other); }

    std::vector<SeenCollision> began;
    std::vector<SeenCollision> ended;
    std::vector<Collider*> entered;

private:
    static SeenCollision See(const Collision& c) {
        SeenCollision seen{c.object->name, c.pointCount, {}};
        // An end event arrives without points, so asking for contact 0 unconditionally would index
        // past them.
        if (c.pointCount > 0) seen.first = c.Contact(0);
        return seen;
    }
};

// A sphere of radius 0.5 with a body, dynamic unless kinematic is set. The recorder is part of it,
// which is what lets Seen be used on the result.
SceneObject& Ball(Engine& engine, const std::string& name, Vec3 position, bool kinematic = false) {
    SceneObject& object = engine.CreateObject(name);
    object.Node().SetPosition(position);
    object.AddComponent<SphereCollider>().radius = 0.5f;
    object.AddComponent<Rigidbody>().isKinematic = kinematic;
    object.AddComponent<ContactRecorder>();
    return object;
}

// Has a collider but no Rigidbody, so gravity does not move it and it serves as static ground or
// as a trigger volume.
SceneObject& Box(Engine& engine, const std::string& name, Vec3 position, Vec3 size, bool trigger = false) {
    SceneObject& object = engine.CreateObject(name);
    object.Node().SetPosition(position);
    auto& box = object.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    object.AddComponent<ContactRecorder>();
    return object;
}

// Centred half its height below zero, which puts the top face at y = 0 and the centre of a resting
// ball at y = 0.5.
SceneObject& Floor(Engine& engine) { return Box(engine, "Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f}); }

// The object must carry a ContactRecorder, as those from Ball and Box do; the lookup result is
// dereferenced without a check.
ContactRecorder& Seen(SceneObject& object) { return *object.GetComponent<ContactRecorder>(); }

// 1 for the same rotation (either sign of the quaternion), less for any other.
float Agreement(Quat a, Quat b) { return std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w); }

// Each test gets a fresh engine. Tests that loop over cases build a local one per case instead, so
// that bodies and recorded events do not carry over to the next case.
class PhysicsComponentsTest : public ::testing::Test {
protected:
    Engine engine;
};

TEST_F(PhysicsComponentsTest, BallOnBoxBeginsAndEndsWithPointsAndNormalsTowardEachReceiver) {
    SceneObject& floor = Floor(engine);
    SceneObject& ball = Ball(engine, "Ball", {0.0f, 2.0f, 0.0f});
    // The ball has 1.5 m to fall, about 0.55 s or 28 frames; the rest of the 60 lets it settle.
    engine.RunFrames(60, kStepFrame);

    EXPECT_NEAR(ball.Node().Position().y, 0.5f, 0.02f);  // the simulated pose reaches the node
    // Exactly one event each, although the ball goes on resting for many steps: a lasting contact
    // is not announced again.
    ASSERT_EQ(Seen(ball).began.size(), 1u);
    ASSERT_EQ(Seen(floor).began.size(), 1u);
    const SeenCollision& onBall = Seen(ball).began[0];
    const SeenCollision& onFloor = Seen(floor).began[0];
    EXPECT_EQ(onBall.other, "Floor");
    EXPECT_EQ(onFloor.other, "Ball");
    ASSERT_GE(onBall.pointCount, 1);
    ASSERT_GE(onFloor.pointCount, 1);
    // One contact seen from both sides: the normal points toward the receiver, up for the ball and
    // down for the floor.
    EXPECT_NEAR(onBall.first.normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(onFloor.first.normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(onBall.first.point.y, 0.0f, 0.02f);
    EXPECT_TRUE(Seen(ball).ended.empty());

    ball.Node().SetPosition({0.0f, 5.0f, 0.0f});  // a teleport set by the game
    // The node's new position has to reach the body before the step, otherwise the simulated pose
    // would put the ball back on the floor.
    engine.RunFrames(2, kStepFrame);
    ASSERT_EQ(Seen(ball).ended.size(), 1u);
    ASSERT_EQ(Seen(floor).ended.size(), 1u);
    EXPECT_EQ(Seen(ball).ended[0].other, "Floor");
    // The shapes have separated by the time the end is reported, so there are no points to give.
    EXPECT_EQ(Seen(ball).ended[0].pointCount, 0);
    // Two steps of falling cost only about a centimetre, so the ball is still near 5.
    EXPECT_GT(ball.Node().Position().y, 4.5f);
}

TEST_F(PhysicsComponentsTest, TriggerIsEnteredOncePerEntryWithTheEnteringCollider) {
    struct TriggerCase {
        const char* name;
        bool kinematic;
    };
    const TriggerCase cases[] = {{"falling dynamic ball", false}, {"kinematic ball moved by its node", true}};
    for (const TriggerCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine local;
        auto& gate = Seen(Box(local, "Gate", Vec3::Zero(), {4.0f, 1.0f, 4.0f}, true));
        SceneObject& ball = Ball(local, "Ball", {0.0f, 3.0f, 0.0f}, c.kinematic);
        auto* sphere = ball.GetComponent<SphereCollider>();
        // The second pass shows that leaving re-arms the trigger: the count must equal the pass
        // number, although each pass spends several steps inside.
        for (int pass = 1; pass <= 2; ++pass) {
            if (c.kinematic) {
                for (int i = 0; i <= 40; ++i) {  // sweep across the gate, one node move per frame
                    // The centre goes from x = -5 to 5 in steps of 0.25 and overlaps the gate for
                    // |x| below 2.5. Pass two starts again at -5, outside, so the gate sees a
                    // separate entry.
                    ball.Node().SetPosition({-5.0f + 0.25f * float(i), 0.0f, 0.0f});
                    local.RunFrame(kStepFrame);
                }
            } else {
                ball.Node().SetPosition({0.0f, 3.0f, 0.0f});
                // Cleared along with the position so that both falls start from rest. In 1.2 s the
                // ball drops about 7 m, from y = 3 to about -4, well past the gate's underside at
                // -0.5.
                ball.GetComponent<Rigidbody>()->SetVelocity(Vec3::Zero());
                local.RunFrames(60, kStepFrame);  // falls through and far below
            }
            ASSERT_EQ(gate.entered.size(), size_t(pass));
            // The hook is handed the collider that came in, not the gate's own.
            EXPECT_EQ(gate.entered.back(), sphere);
        }
        EXPECT_TRUE(gate.began.empty());  // a trigger never touches
        EXPECT_TRUE(Seen(ball).began.empty());
    }
}

TEST_F(PhysicsComponentsTest, KinematicBodyIgnoresGravityUntilSwitchedToDynamic) {
    SceneObject& ball = Ball(engine, "Ball", {0.0f, 3.0f, 0.0f}, true);
    auto& body = *ball.GetComponent<Rigidbody>();
    engine.RunFrames(50, kStepFrame);
    EXPECT_FLOAT_EQ(ball.Node().Position().y, 3.0f);
    // The node and the simulated body are checked separately, since a body drifting on its own
    // would not necessarily show in the node.
    EXPECT_FLOAT_EQ(engine.Physics().World().Position(ball.GetComponent<SphereCollider>()->Body()).y, 3.0f);
    EXPECT_NEAR(body.Velocity().Length(), 0.0f, 1e-6f);

    body.SetKinematic(false);
    EXPECT_FALSE(body.IsKinematic());
    // 0.6 s of free fall is about 1.8 m and 5.9 m/s, so both limits below leave a margin.
    engine.RunFrames(30, kStepFrame);
    EXPECT_LT(ball.Node().Position().y, 2.0f);
    EXPECT_LT(body.Velocity().y, -4.0f);
}

// Covers the two ways of switching a collider off, by its own flag and through its object, each
// applied to a body that is already in the simulation.
TEST_F(PhysicsComponentsTest, DisabledOrInactiveColliderNeitherTouchesNorTriggers) {
    struct DisableCase {
        const char* name;
        std::function<void(SceneObject&)> turnOff;
    };
    const DisableCase cases[] = {
        {"collider disabled", [](SceneObject& o) { o.GetComponent<Collider>()->SetEnabled(false); }},
        {"object inactive", [](SceneObject& o) { o.SetActive(false); }},
    };
    for (const DisableCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine local;
        SceneObject& floor = Floor(local);
        SceneObject& gate = Box(local, "Gate", {0.0f, -5.0f, 0.0f}, {10.0f, 1.0f, 10.0f}, true);
        SceneObject& ball = Ball(local, "Ball", {0.0f, 2.0f, 0.0f});
        local.RunFrame(kStepFrame);  // the bodies exist, then go off
        // Only the floor is switched off in the way under test; the gate below it is disabled by
        // its collider in both cases.
        c.turnOff(floor);
        gate.GetComponent<Collider>()->SetEnabled(false);

        // Two seconds of free fall cover almost 20 m, far past the gate at y = -5; landing on the
        // floor would have stopped the ball at 0.5.
        local.RunFrames(100, kStepFrame);
        EXPECT_LT(ball.Node().Position().y, -10.0f);  // fell through the floor and the gate
        EXPECT_TRUE(Seen(ball).began.empty());
        EXPECT_TRUE(Seen(gate).entered.empty());
    }
}

// Sets the ball's rotation every physics step from its velocity, as the player's ball does.
class PitchFromVelocity : public Behaviour {
public:
    void PhysicsStep() override {
        const Vec3 v = GetComponent<Rigidbody>()->Velocity();
        // Falling gives a positive pitch, which tilts forward down: v = (0, -1, 2) gives atan2(1,
        // 2), about 26.6 degrees. The floor of 0.01 on v.z keeps the angle within a quarter turn
        // and makes a ball at rest level.
        lastSet = Quat::Euler(std::atan2(-v.y, std::max(v.z, 0.01f)) * kRad2Deg, 0.0f, 0.0f);
        Node().SetRotation(lastSet);
    }
    // The rotation most recently given to the node, kept for the test to compare with what the
    // node holds after the step.
    Quat lastSet;
};

// The ball's rotation is written by a behaviour while the simulation moves its position. After
// each frame the node must still show the written rotation, so the pose coming back from physics
// may not replace it with one of its own.
TEST_F(PhysicsComponentsTest, RotationSetEachStepIsKeptWithFreezeRotationWhileTheBallSlides) {
    SceneObject& slope = Box(engine, "Slope", Vec3::Zero(), {10.0f, 1.0f, 60.0f});
    slope.Node().SetRotation(Quat::Euler(20.0f, 0.0f, 0.0f));  // descends toward +z
    slope.GetComponent<BoxCollider>()->friction = 0.1f;        // below tan 20°: it slides, not sticks
    SceneObject& ball = Ball(engine, "Ball", {0.0f, 1.2f, 0.0f});
    ball.GetComponent<SphereCollider>()->friction = 0.1f;
    // Stops contact friction from spinning the ball, which would compete with the rotation set by
    // the behaviour.
    ball.GetComponent<Rigidbody>()->freezeRotation = true;
    auto& pitch = ball.AddComponent<PitchFromVelocity>();

    // At the middle of the slope a resting centre sits at 1 / cos 20°, about 1.06, so the ball
    // first drops some 0.14 m; ten frames cover that before the measurement starts.
    engine.RunFrames(10, kStepFrame);
    const Vec3 start = ball.Node().Position();
    for (int i = 0; i < 50; ++i) {
        engine.RunFrame(kStepFrame);
        // The limit allows about half a degree of difference, since the agreement is the cosine of
        // half the angle between the rotations.
        ASSERT_GT(Agreement(ball.Node().Rotation(), pitch.lastSet), 0.99999f) << "frame " << i;
    }
    EXPECT_GT(std::abs(ball.Node().Position().z - start.z), 2.0f);
    EXPECT_LT(ball.Node().Position().y, start.y - 0.5f);
    const float pitchDegrees = pitch.lastSet.EulerAngles().x;
    // Folds the angle around zero so that either direction counts: 350 degrees is read as 10.
    EXPECT_GT(std::min(pitchDegrees, 360.0f - pitchDegrees), 5.0f);  // pitched along the slope, not level
}

// Makes the object a straight-sectioned track through the given points. The MeshCollider is given
// no mesh name, because its geometry comes from the path; RebuildTrack goes last so that it works
// from the finished points and dimensions.
void BuildTrack(SceneObject& object, const std::vector<Vec3>& positions) {
    object.AddComponent<MeshCollider>().friction = 0.2f;
    auto& path = object.AddComponent<SplinePath>();
    // Linear mode keeps the surface flat between two points, so its height can be computed exactly
    // in the tests.
    path.mode = SplineCurve::Mode::Linear;
    path.trackWidth = 6.0f;
    path.trackThickness = 1.0f;
    path.samplesPerSegment = 40;
    for (size_t i = 0; i < positions.size(); ++i) {
        SplinePoint point;
        point.position = positions[i];
        path.SetPoint(int(i), point);
    }
    path.RebuildTrack();
}

TEST_F(PhysicsComponentsTest, BallRestsOnTopOfATriangleMesh) {
    struct MeshCase {
        const char* name;
        std::function<void(SceneObject&)> build;
    };
    // Both grounds have their top at y = 0, one from generated geometry and one from a named mesh
    // stretched by the node's scale, so the same expectations fit both.
    const MeshCase cases[] = {
        {"generated track",
         [](SceneObject& o) {
             BuildTrack(o, {{0, 0, -10}, {0, 0, 10}});
         }},
        {"library cube",
         [](SceneObject& o) {
             o.Node().SetLocalScale({20.0f, 1.0f, 20.0f});
             o.Node().SetPosition({0.0f, -0.5f, 0.0f});
             o.AddComponent<MeshCollider>().mesh = "cube";
         }},
    };
    for (const MeshCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine local;
        c.build(local.CreateObject("Ground"));
        SceneObject& ball = Ball(local, "Ball", {0.3f, 1.5f, 0.2f});
        local.RunFrames(100, kStepFrame);
        EXPECT_NEAR(ball.Node().Position().y, 0.5f, 0.03f);
        ASSERT_EQ(Seen(ball).began.size(), 1u);
        // The ball stays in one unbroken touch; settling on a surface made of triangles must not
        // produce end and begin pairs.
        EXPECT_TRUE(Seen(ball).ended.empty());
        EXPECT_GT(Seen(ball).began[0].first.normal.y, 0.99f);  // the top face, not a wall or the underside
    }
}

TEST_F(PhysicsComponentsTest, BallSlidingDownAGeneratedTrackKeepsOneContactAllTheWay) {
    BuildTrack(engine.CreateObject("Track"), {{0, 0, 0}, {0, -15, 60}});  // a quarter down per metre
    // Resting on the top at z = 1: the top is 0.25 m down there, and 0.5 m out along its normal.
    SceneObject& ball = Ball(engine, "Ball", {0.0f, 0.5f / std::cos(std::atan(0.25f)) - 0.245f, 1.0f});
    ball.GetComponent<SphereCollider>()->friction = 0.2f;
    ball.GetComponent<Rigidbody>()->SetVelocity({0.0f, 0.0f, 3.0f});

    const float startZ = ball.Node().Position().z;
    // Stops at z = 55, before the track ends at 60, so running off the end cannot be mistaken for
    // losing contact. The 400 frames, 8 s, bound the loop if the ball gets stuck.
    for (int i = 0; i < 400 && ball.Node().Position().z < 55.0f; ++i) {
        engine.RunFrame(kStepFrame);
        const Vec3 p = ball.Node().Position();
        // The top lies at y = -z / 4, so the bracket is the vertical gap and the cosine, about
        // 0.97, turns it into distance along the normal. Resting is 0.5; the ball starts at about
        // 0.505.
        const float aboveTop = (p.y + p.z * 0.25f) * std::cos(std::atan(0.25f));
        ASSERT_GT(aboveTop, 0.4f) << "sank into the track at frame " << i;
        ASSERT_LT(aboveTop, 0.6f) << "left the track at frame " << i;
    }
    EXPECT_GT(ball.Node().Position().z, startZ + 30.0f);
    // The ball crosses many triangles on the way, yet the pair of objects counts as one contact:
    // moving from triangle to triangle neither ends nor restarts it.
    EXPECT_EQ(Seen(ball).began.size(), 1u);
    EXPECT_TRUE(Seen(ball).ended.empty());
}

// Destroys the object it touches, from inside the hook.
class DestroyWhatItTouches : public Behaviour {
public:
    // The object is gone when this call returns, so nothing after it in the hook may use c.object.
    void CollisionBegan(const Collision& c) override { Engine::Current().DestroyImmediate(*c.object); }
};

TEST_F(PhysicsComponentsTest, DestroyingAnObjectRemovesItsBodyAndSilencesItsEvents) {
    LogCapture log;
    SceneObject& floor = Floor(engine);
    SceneObject& ball = Ball(engine, "Ball", {0.0f, 0.6f, 0.0f});
    engine.RunFrames(20, kStepFrame);
    ASSERT_EQ(Seen(floor).began.size(), 1u);
    // Saved before the destruction, because the collider that knows the id goes away with the
    // ball.
    const BodyId body = ball.GetComponent<SphereCollider>()->Body();
    ASSERT_TRUE(engine.Physics().World().Exists(body));

    engine.Destroy(ball);
    engine.RunFrames(5, kStepFrame);
    EXPECT_FALSE(engine.Physics().World().Exists(body));
    EXPECT_TRUE(Seen(floor).ended.empty());  // no event names the destroyed ball

    // Destroyed in the middle of a dispatch: the step's other events about it are dropped.
    floor.AddComponent<DestroyWhatItTouches>();
    // Held through a Ref because the hook destroys the ball during the run; a plain reference
    // would dangle, while the Ref can still be asked whether its object is alive.
    const Ref<SceneObject> second(Ball(engine, "Second", {0.0f, 0.6f, 0.0f}));
    engine.RunFrames(20, kStepFrame);
    EXPECT_FALSE(second.Alive());
    // One begin for each ball: the floor's recorder was told about the second one even though that
    // ball was destroyed in the same dispatch.
    EXPECT_EQ(Seen(floor).began.size(), 2u);
    EXPECT_TRUE(Seen(floor).ended.empty());
    // Only the floor's collider is left registered.
    EXPECT_EQ(engine.Physics().ColliderCount(), 1);
    EXPECT_EQ(log.ErrorCount(), 0) << log.Text();
}

// Velocity and force are given before any frame has run, so they must be held by the component and
// handed to the body when it is created.
TEST_F(PhysicsComponentsTest, GravityIsTheWorldsAndMotionSetBeforeTheBodyExistsIsKept) {
    EXPECT_FLOAT_EQ(Physics::Gravity().y, -9.81f);
    // Without gravity the velocity can only come from the two calls below, and y must stay at 0.
    Physics::SetGravity(Vec3::Zero());
    SceneObject& ball = Ball(engine, "Ball", Vec3::Zero());
    auto& body = *ball.GetComponent<Rigidbody>();
    body.SetVelocity({1.0f, 0.0f, 0.0f});
    body.AddForce({0.0f, 0.0f, 50.0f});  // 1 kg for one step of 0.02 s: +1 m/s
    EXPECT_FLOAT_EQ(body.Velocity().x, 1.0f);
    engine.RunFrames(10, kStepFrame);
    EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-4f);
    // Still 1 after ten steps: the force acts for a single step, where applying it on each one
    // would have reached 10.
    EXPECT_NEAR(body.Velocity().z, 1.0f, 1e-4f);
    EXPECT_NEAR(ball.Node().Position().y, 0.0f, 1e-5f);
}

TEST_F(PhysicsComponentsTest, ContentFillsPhysicsFieldsAndABadMeshIsALoggedError) {
    const std::string text = R"({"objects": [
        {"name": "Ball", "position": [0, 1, 0], "components": [
            {"type": "SphereCollider", "radius": 0.25, "friction": 0.4, "bounciness": 0.1,
             "center": [0, 0.5, 0]},
            {"type": "Rigidbody", "mass": 2.5, "isKinematic": true, "freezeRotation": true, "drag": 0.1,
             "continuous": true, "interpolate": true}]},
        {"name": "Wall", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 2, 3]},
                                         {"type": "CapsuleCollider", "radius": 0.3, "height": 1.5}]},
        {"name": "Broken", "components": [{"type": "MeshCollider", "mesh": "no-such-mesh"}]}]})";
    LogCapture log;
    // Building gives back root objects that the engine does not own yet; each is moved into the
    // active scene so that it can be found by name and take part in the frame.
    for (auto& root : engine.Content().BuildFromText(text, "physics.json"))
        engine.AdoptRoot(engine.ActiveScene(), std::move(root), true);
    engine.RunFrame(kStepFrame);

    SceneObject& ball = *engine.FindObject("Ball");
    const auto& sphere = *ball.GetComponent<SphereCollider>();
    const auto& body = *ball.GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(sphere.radius, 0.25f);
    EXPECT_FLOAT_EQ(sphere.center.y, 0.5f);
    EXPECT_FLOAT_EQ(sphere.bounciness, 0.1f);
    EXPECT_FLOAT_EQ(body.mass, 2.5f);
    EXPECT_TRUE(body.isKinematic && body.freezeRotation && body.continuous && body.interpolate);
    // Shows that the loaded isKinematic value reached the simulation and not just the component's
    // field.
    EXPECT_EQ(engine.Physics().World().Type(sphere.Body()), BodyType::Kinematic);
    SceneObject& wall = *engine.FindObject("Wall");
    EXPECT_FLOAT_EQ(wall.GetComponent<BoxCollider>()->size.z, 3.0f);
    EXPECT_FLOAT_EQ(wall.GetComponent<CapsuleCollider>()->height, 1.5f);

    // A mesh name that cannot be resolved leaves the collider without a body, while the other
    // objects from the same text are built normally.
    EXPECT_EQ(engine.FindObject("Broken")->GetComponent<MeshCollider>()->Body(), kNoBody);
    EXPECT_EQ(log.ErrorCount(), 1) << log.Text();
    EXPECT_TRUE(log.Contains("Broken (MeshCollider)")) << log.Text();
    EXPECT_TRUE(log.Contains("no-such-mesh")) << log.Text();
    engine.RunFrames(3, kStepFrame);
    EXPECT_EQ(log.ErrorCount(), 1);  // not retried every step
}

}  // namespace
}  // namespace sleigh
