/*
 * Runs a whole Engine to test how a Rigidbody's node is shown between physics steps. Frames and
 * steps have different lengths, so an interpolated node shows a blend of the last two simulated
 * poses, while the physics world holds the true one; the tests compare the two. They cover steady
 * motion, jumps, a rebuilt body, a switch to kinematic, and finally that interpolation leaves the
 * simulation itself unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/core/Engine.h"
#include "platform/math/Angles.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace sleigh {
namespace {

using testing::kFrame;  // against 0.02 s steps: five steps every six frames
constexpr float kStep = 0.02f;
// Makes 0.12 m per step but 0.1 m per frame, two distances far enough apart to tell stepped from
// blended motion.
constexpr Vec3 kVelocity{6.0f, 0.0f, 0.0f};

// A ball gliding along +x at constant speed, with no gravity to bend its path.
SceneObject& GlidingBall(Engine& engine, bool interpolate) {
    Physics::SetGravity(Vec3::Zero());
    SceneObject& ball = engine.CreateObject("Ball");
    ball.AddComponent<SphereCollider>().radius = 0.5f;
    auto& body = ball.AddComponent<Rigidbody>();
    body.interpolate = interpolate;
    body.SetVelocity(kVelocity);
    return ball;
}

// Reads the pose from the physics world, past any blend the node shows. The body id is looked up
// on each call, so it stays right after a collider is rebuilt.
Vec3 SimulatedPosition(Engine& engine, SceneObject& object) {
    return engine.Physics().World().Position(object.GetComponent<Collider>()->Body());
}

// Runs frames until the node shows a pose between two steps (not the last step's own).
void RunToMidStep(Engine& engine) {
    // The leftover shifts by a sixth of a step per frame, so the loop ends within a few frames. At
    // fractions from 0.2 to 0.8 the node is 0.096 to 0.024 m behind the gliding ball, enough to
    // tell the poses apart.
    do {
        engine.RunFrame(kFrame);
    } while (engine.FixedStepFraction() < 0.2f || engine.FixedStepFraction() > 0.8f);
}

TEST(RigidbodyInterpolationTest, NodeAdvancesEvenlyEachFrameOnlyWhenInterpolated) {
    for (const bool interpolate : {true, false}) {
        SCOPED_TRACE(interpolate ? "interpolated" : "not interpolated");
        Engine engine;
        SceneObject& ball = GlidingBall(engine, interpolate);
        // Lets the body come into being and gather two steps to blend between before anything is
        // measured.
        engine.RunFrames(3, kFrame);
        float smallest = 1e9f;
        float largest = -1e9f;
        float last = ball.Node().Position().x;
        // Six full rounds of six frames, so frames without a step are certain to be among them.
        for (int i = 0; i < 36; ++i) {
            engine.RunFrame(kFrame);
            const float shown = ball.Node().Position().x;
            smallest = std::min(smallest, shown - last);
            largest = std::max(largest, shown - last);
            last = shown;
            // Never ahead of the simulation, never more than one step behind it.
            const float behind = SimulatedPosition(engine, ball).x - shown;
            ASSERT_GE(behind, -1e-5f) << "frame " << i;
            ASSERT_LE(behind, kVelocity.x * kStep + 1e-5f) << "frame " << i;
        }
        if (interpolate) {
            // Smallest and largest advance are both 0.1 m, so every frame moves the node equally.
            EXPECT_NEAR(smallest, kVelocity.x * float(kFrame), 1e-4f);
            EXPECT_NEAR(largest, kVelocity.x * float(kFrame), 1e-4f);
        } else {
            EXPECT_NEAR(smallest, 0.0f, 1e-6f);  // a frame without a step stands still
            EXPECT_NEAR(largest, kVelocity.x * kStep, 1e-4f);
        }
    }
}

TEST(RigidbodyInterpolationTest, TeleportIsShownAtOnceAtEveryPhaseOfTheStep) {
    const Vec3 target{0.0f, 10.0f, 0.0f};
    // Returns the object to watch from then on, because one of the ways replaces the ball by a new
    // one.
    struct Teleport {
        const char* name;
        SceneObject& (*move)(Engine&, SceneObject&, Vec3);
    };
    const Teleport teleports[] = {
        {"node set by the game",
         [](Engine&, SceneObject& ball, Vec3 to) -> SceneObject& {
             ball.Node().SetPosition(to);
             return ball;
         }},
        {"object made anew in the old one's slot",
         [](Engine& engine, SceneObject& ball, Vec3 to) -> SceneObject& {
             // The old reference is dead after this; the caller goes on with the returned one
             // only.
             engine.DestroyImmediate(ball);
             SceneObject& fresh = GlidingBall(engine, true);
             fresh.Node().SetPosition(to);
             return fresh;
         }},
    };
    for (const Teleport& teleport : teleports) {
        for (int phase = 0; phase < 6; ++phase) {  // six frames span five steps: every leftover fraction
            SCOPED_TRACE(std::string(teleport.name) + ", phase " + std::to_string(phase));
            Engine engine;
            SceneObject& old = GlidingBall(engine, true);
            engine.RunFrames(10 + phase, kFrame);
            SceneObject& ball = teleport.move(engine, old, target);
            for (int i = 1; i <= 4; ++i) {
                engine.RunFrame(kFrame);
                const Vec3 shown = ball.Node().Position();
                EXPECT_EQ(shown.y, target.y) << "frame " << i;  // nothing blended from the old place
                EXPECT_GE(shown.x, target.x) << "frame " << i;
                // After i frames the ball can have glided at most 0.1 * i from the target. A blend
                // with the old place, about a metre or more along x, would break this or the exact
                // check on y.
                EXPECT_LE(shown.x, target.x + kVelocity.x * float(kFrame * i) + 1e-5f) << "frame " << i;
            }
            EXPECT_EQ(SimulatedPosition(engine, ball).y, target.y);
        }
    }
}

TEST(RigidbodyInterpolationTest, RebuiltBodyStartsWhereTheSimulationHadTheOldOne) {
    Engine engine;
    SceneObject& ball = GlidingBall(engine, true);
    RunToMidStep(engine);
    const Vec3 simulated = SimulatedPosition(engine, ball);
    ASSERT_LT(ball.Node().Position().x, simulated.x - 0.01f);  // the node shows a blend, behind
    auto& sphere = *ball.GetComponent<SphereCollider>();
    sphere.radius = 0.6f;
    // Replaces the body in the physics world. The new one must take over the simulated pose, not
    // the node's, or the ball would jump back by the blend's lag.
    sphere.Rebuild();
    EXPECT_EQ(SimulatedPosition(engine, ball), simulated);
    // The node snaps forward to the same pose.
    EXPECT_EQ(ball.Node().Position(), simulated);
    engine.RunFrame(kFrame);
    EXPECT_GE(ball.Node().Position().x, simulated.x);  // blends from there, not from the old blend
}

TEST(RigidbodyInterpolationTest, KinematicBodyFollowsItsNodeExactlyAndStartsFromTheSimulatedPose) {
    Engine engine;
    SceneObject& ball = GlidingBall(engine, true);
    RunToMidStep(engine);
    const Vec3 simulated = SimulatedPosition(engine, ball);
    ASSERT_NE(ball.Node().Position(), simulated);
    auto& body = *ball.GetComponent<Rigidbody>();
    body.SetKinematic(true);
    EXPECT_EQ(SimulatedPosition(engine, ball), simulated);  // not the blend the node was showing

    for (int i = 0; i < 30; ++i) {
        // Moves 0.3 m every frame, including frames without a step, so any blending or writing
        // back from the body would show as a difference from the placed position.
        const Vec3 placed{float(i) * 0.3f, 1.0f, 0.0f};
        ball.Node().SetPosition(placed);
        engine.RunFrame(kFrame);
        ASSERT_EQ(ball.Node().Position(), placed) << "frame " << i;
    }
    EXPECT_EQ(SimulatedPosition(engine, ball), ball.Node().Position());
}

// Each step, pulls its body toward y = 0 by where the node says it is and pitches the node along the
// velocity: hooks that read and write the node, as the player's ball does.
class NodeDrivenSpring : public Behaviour {
public:
    void PhysicsStep() override {
        Rigidbody& body = *GetComponent<Rigidbody>();
        // Reads the node during the step. If it still showed a blend there, the force would depend
        // on interpolation and the two runs would drift apart.
        body.AddForce({0.0f, -30.0f * Node().Position().y, 0.0f});
        const Vec3 v = body.Velocity();
        // Falling gives a positive pitch: v.y = -1 with v.z = 1 is 45 degrees. The lower limit on
        // v.z keeps the angle within 90 degrees either way, even when the body stands still or
        // moves back.
        Node().SetRotation(Quat::Euler(std::atan2(-v.y, std::max(v.z, 0.01f)) * kRad2Deg, 0.0f, 0.0f));
    }
};

// The defaulted == compares member by member and adds no tolerance of its own.
struct SimulatedState {
    Vec3 position;
    Quat rotation;
    Vec3 velocity;
    bool operator==(const SimulatedState&) const = default;
};

// Returns the simulated state after each of 150 frames, 2.5 s in all. Apart from the interpolate
// flag, both runs are set up alike.
std::vector<SimulatedState> SlideDownASlope(bool interpolate) {
    Engine engine;
    SceneObject& slope = engine.CreateObject("Slope");
    slope.Node().SetRotation(Quat::Euler(20.0f, 0.0f, 0.0f));
    slope.AddComponent<BoxCollider>().size = {10.0f, 1.0f, 60.0f};
    SceneObject& ball = engine.CreateObject("Ball");
    ball.Node().SetPosition({0.0f, 3.0f, 0.0f});
    ball.AddComponent<SphereCollider>().friction = 0.1f;
    auto& body = ball.AddComponent<Rigidbody>();
    body.freezeRotation = true;
    body.interpolate = interpolate;
    body.SetVelocity({0.0f, 0.0f, 4.0f});
    ball.AddComponent<NodeDrivenSpring>();

    std::vector<SimulatedState> states;
    for (int i = 0; i < 150; ++i) {
        engine.RunFrame(kFrame);
        const BodyId id = ball.GetComponent<Collider>()->Body();
        // Frames before the body exists are skipped. If one run got its body later than the other,
        // the lists would differ in length and the test would fail on that.
        if (id == kNoBody) continue;
        const PhysicsWorld& world = engine.Physics().World();
        states.push_back({world.Position(id), world.Rotation(id), world.Velocity(id)});
    }
    return states;
}

TEST(RigidbodyInterpolationTest, SimulationIsIdenticalWithAndWithoutInterpolation) {
    const std::vector<SimulatedState> plain = SlideDownASlope(false);
    const std::vector<SimulatedState> interpolated = SlideDownASlope(true);
    ASSERT_EQ(plain.size(), interpolated.size());
    for (size_t i = 0; i < plain.size(); ++i) ASSERT_TRUE(plain[i] == interpolated[i]) << "frame " << i;
    EXPECT_GT(plain.back().position.z, 3.0f);  // it did slide and the spring did pull
}

}  // namespace
}  // namespace sleigh
