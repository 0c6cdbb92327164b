/*
 * Drives a PhysicsWorld through small scenes and checks the contact events, positions and
 * velocities that come out of fixed steps. Scenes are built from body descriptions made by the
 * helpers at the top; a test adds them, steps the world, and reads state back through the ids Add
 * returned. The event list covers the latest step, so tests that need a longer history copy it
 * after each step. Expected numbers follow from the scene's geometry, from gravity and from the
 * step length, so changing a helper's defaults or the step shifts many of them at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "platform/math/Angles.h"
#include "platform/physics/PhysicsWorld.h"

namespace sleigh {
namespace {

// Step counts in the tests are times in disguise: 50 steps make one second, and 150 steps give a
// dropped ball three seconds to land and settle.
constexpr float kDt = 0.02f;

// Fields not set here keep BodyDesc's own defaults. Tests that need friction, mass or a user value
// change the returned description before passing it to Add, since that is when it is read.
BodyDesc SphereDesc(Vec3 position, BodyType type = BodyType::Dynamic, float radius = 0.5f) {
    BodyDesc d;
    d.shape.kind = ShapeKind::Sphere;
    d.shape.radius = radius;
    d.type = type;
    d.position = position;
    return d;
}

// Takes half sizes, so a floor at y -0.5 with half height 0.5 has its top at exactly y 0, and a
// ball of radius 0.5 rests on it at y 0.5. Unlike SphereDesc, the type defaults to Static.
BodyDesc BoxDesc(Vec3 position, Vec3 halfExtents, BodyType type = BodyType::Static) {
    BodyDesc d;
    d.shape.kind = ShapeKind::Box;
    d.shape.halfExtents = halfExtents;
    d.type = type;
    d.position = position;
    return d;
}

// Static as well, through BoxDesc's default type; the flag alone makes the difference between a
// gate and a solid box.
BodyDesc TriggerDesc(Vec3 position, Vec3 halfExtents) {
    BodyDesc d = BoxDesc(position, halfExtents);
    d.trigger = true;
    return d;
}

// A flat slope of small triangles descending toward +z at `degrees`, x in [-width/2, width/2].
MeshData SlopeMesh(float degrees, float cell, int columns, int rows) {
    MeshData mesh;
    // Height lost per metre along z, not per metre along the slope: about 0.268 at 15 degrees.
    const float drop = std::tan(degrees * kDeg2Rad);
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) {
            const float x = (c - columns * 0.5f) * cell;
            const float z = r * cell;
            mesh.positions.push_back({x, -z * drop, z});
        }
    }
    // Must match the order in which the vertices were pushed: row after row, with columns + 1
    // vertices in each. With 8 columns, at(2, 3) is 3 * 9 + 2 = 29.
    const auto at = [columns](int c, int r) { return uint32_t(r * (columns + 1) + c); };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Two triangles per cell, sharing the diagonal from (c + 1, r) to (c, r + 1). Both are
            // wound so that their normals point up, out of the ground; swapping two indices would
            // turn a face over.
            mesh.indices.insert(mesh.indices.end(), {at(c, r), at(c, r + 1), at(c + 1, r)});
            mesh.indices.insert(mesh.indices.end(), {at(c + 1, r), at(c, r + 1), at(c + 1, r + 1)});
        }
    }
    return mesh;
}

// With no `self` given, the events of both sides are counted, so one solid touch between two
// bodies counts as 2. Naming a body counts its side alone.
int Count(const std::vector<ContactEvent>& events, ContactEventKind kind, BodyId self = kNoBody) {
    int n = 0;
    for (const ContactEvent& e : events) n += e.kind == kind && (self == kNoBody || e.self == self);
    return n;
}

// Steps the world and keeps every event seen.
std::vector<ContactEvent> StepAndRecord(PhysicsWorld& world, int steps) {
    std::vector<ContactEvent> all;
    for (int i = 0; i < steps; ++i) {
        world.Step(kDt);
        // Copied before the next Step, which replaces the list with its own events.
        all.insert(all.end(), world.Events().begin(), world.Events().end());
    }
    return all;
}

// The ball falls 1.5 m before it touches, which takes about 0.55 s or 28 steps; the rest of the
// 150 would reveal a touch that flickers between ended and begun.
TEST(PhysicsWorldTest, BallOnBoxBeginsOnceAndEndsWhenLifted) {
    PhysicsWorld world;
    const BodyId floor = world.Add(BoxDesc({0, -0.5f, 0}, {5, 0.5f, 5}));
    BodyDesc ballDesc = SphereDesc({0, 2, 0});
    ballDesc.user = 42;
    const BodyId ball = world.Add(ballDesc);

    const std::vector<ContactEvent> landing = StepAndRecord(world, 150);
    // One touch, told once to the ball and once to the floor. This is an ASSERT because the loop
    // below would prove nothing on an empty list.
    ASSERT_EQ(Count(landing, ContactEventKind::CollisionBegan), 2);
    EXPECT_EQ(Count(landing, ContactEventKind::CollisionEnded), 0);
    for (const ContactEvent& e : landing) {
        ASSERT_GE(e.pointCount, 1);
        const bool toBall = e.self == ball;
        EXPECT_EQ(e.other, toBall ? floor : ball);
        EXPECT_EQ(toBall ? e.selfUser : e.otherUser, 42u);
        EXPECT_NEAR(e.points[0].normal.y, toBall ? 1.0f : -1.0f, 1e-3f);  // from the other body toward self
        EXPECT_NEAR(e.points[0].point.y, 0.0f, 0.02f);
        EXPECT_LE(e.points[0].separation, 0.0f);
    }
    EXPECT_NEAR(world.Position(ball).y, 0.5f, 0.02f);

    // At y 3 the ball's underside is at 2.5, well clear of the floor, so the very next step has to
    // report the end of the touch. Clearing the velocity keeps anything left from the landing out
    // of that step.
    world.SetPose(ball, {0, 3, 0}, Quat::Identity());
    world.SetVelocity(ball, Vec3::Zero());
    world.Step(kDt);
    EXPECT_EQ(Count(world.Events(), ContactEventKind::CollisionEnded, ball), 1);
    EXPECT_EQ(Count(world.Events(), ContactEventKind::CollisionEnded, floor), 1);
    EXPECT_EQ(world.Events().size(), 2u);
}

// More touching pairs than Bullet's pools hold: the ones beyond are made on the heap, and every ball
// lands, touches and rests as one alone does.
TEST(PhysicsWorldTest, AWorldWithMorePairsThanThePoolsHoldStillTouches) {
    PhysicsWorld world;
    const int side = 12;  // 144 balls, each touching the floor: well over kContactPool pairs
    // Keeps the test meaningful if the pool grows: the build stops as soon as 144 balls no longer
    // exceed twice the pool.
    static_assert(side * side > 2 * PhysicsWorld::kContactPool);
    world.Add(BoxDesc({0, -0.5f, 0}, {20, 0.5f, 20}));
    std::vector<BodyId> balls;
    // A grid 1.5 m apart, from -9 to 7.5 on both axes. The balls are 1 m across, so neighbours do
    // not touch, and each ball accounts for exactly one pair, the one with the floor.
    for (int i = 0; i < side * side; ++i)
        balls.push_back(
            world.Add(SphereDesc({float(i % side) * 1.5f - 9.0f, 1.0f, float(i / side) * 1.5f - 9.0f})));
    const std::vector<ContactEvent> landing = StepAndRecord(world, 150);
    // 288 events: two sides for each of the 144 touches. A pair lost when the pool runs out would
    // lower the count.
    EXPECT_EQ(Count(landing, ContactEventKind::CollisionBegan), 2 * side * side);
    for (const BodyId ball : balls) {
        ContactPoint point;
        EXPECT_EQ(world.Touching(ball, &point, 1), 1) << ball;
        EXPECT_NEAR(world.Position(ball).y, 0.5f, 0.02f) << ball;
    }
}

// Static bounds are computed when a static body is placed, not at every step: a floor or a trigger
// moved by hand (enabled, or while disabled) must be met at its new place.
TEST(PhysicsWorldTest, StaticBodiesMovedByHandAreMetWhereTheyNowAre) {
    enum class Move { Enabled, WhileDisabled };
    for (const Move move : {Move::Enabled, Move::WhileDisabled}) {
        SCOPED_TRACE(move == Move::Enabled ? "enabled" : "while disabled");
        PhysicsWorld world;
        const BodyId floor = world.Add(BoxDesc({0, -0.5f, 0}, {2, 0.5f, 2}));
        const BodyId gate = world.Add(TriggerDesc({0, 5, 0}, {1, 1, 1}));
        world.Add(BoxDesc({20, 5, 0}, {0.4f, 0.4f, 0.4f}, BodyType::Kinematic));  // what the gate meets
        // Its top is at 3.5, below the gate's lower face at y 4, so the one entry expected of the
        // gate can come from the kinematic box alone.
        const BodyId ball = world.Add(SphereDesc({20, 3, 0}));
        StepAndRecord(world, 5);  // the statics' bounds settle where they were added
        if (move == Move::WhileDisabled) {
            world.SetEnabled(floor, false);
            world.SetEnabled(gate, false);
        }
        // The floor goes from x -2..2 to x 18..22. The two places do not overlap, so with bounds
        // left at the old one the ball would fall straight past it.
        world.SetPose(floor, {20, -0.5f, 0}, Quat::Identity());
        world.SetPose(gate, {20, 5, 0}, Quat::Identity());
        if (move == Move::WhileDisabled) {
            world.SetEnabled(floor, true);
            world.SetEnabled(gate, true);
        }
        const std::vector<ContactEvent> events = StepAndRecord(world, 150);
        EXPECT_NEAR(world.Position(ball).y, 0.5f, 0.02f);
        EXPECT_EQ(Count(events, ContactEventKind::TriggerEntered, gate), 1);
        EXPECT_EQ(Count(events, ContactEventKind::CollisionBegan, floor), 1);
    }
}

// What a body touches after a step, seen from it: the floor below and the wall beside, not the trigger it
// sits in; nothing once lifted clear.
TEST(PhysicsWorldTest, TouchingGivesTheSolidContactsOfTheLastStepFacingTheBody) {
    PhysicsWorld world;
    const BodyId floor = world.Add(BoxDesc({0, -0.5f, 0}, {5, 0.5f, 5}));
    world.Add(BoxDesc({1.5f, 1, 0}, {1, 1, 5}));  // its face at x 0.5
    world.Add(TriggerDesc({0, 0.5f, 0}, {2, 2, 2}));
    const BodyId ball = world.Add(SphereDesc({0, 0.5f, 0}));
    StepAndRecord(world, 20);
    ContactPoint points[8];
    const int count = world.Touching(ball, points, 8);
    // Floor and wall give one point each. The trigger surrounds the ball too, so a count of 3
    // would mean that triggers leak into the solid contacts.
    ASSERT_EQ(count, 2);
    bool up = false, fromWall = false;
    for (int i = 0; i < count; ++i) {
        up = up || points[i].normal.y > 0.99f;
        fromWall = fromWall || points[i].normal.x < -0.99f;
    }
    EXPECT_TRUE(up && fromWall);
    // The last argument caps what is written and returned: two contacts exist, but there is room
    // for one.
    EXPECT_EQ(world.Touching(ball, points, 1), 1);
    // The wall also stands on the floor, but both are static and make no contact, which leaves the
    // ball. Seen from the floor the same contact's normal points down.
    ASSERT_EQ(world.Touching(floor, points, 8), 1);
    EXPECT_LT(points[0].normal.y, -0.99f);

    world.SetPose(ball, {0, 3, -3}, Quat::Identity());
    world.Step(kDt);
    EXPECT_EQ(world.Touching(ball, points, 8), 0);
}

// `passes` is also the number of entries expected. For the falling ball it does not steer the
// motion; it just states the single entry.
struct TriggerCase {
    const char* name;
    BodyType moverType;
    int passes;  // kinematic movers go back and forth
};

// GoogleTest finds this by argument type, so it has to stay in the same namespace as TriggerCase.
// Without it a failure would print the parameter's raw bytes.
void PrintTo(const TriggerCase& c, std::ostream* out) { *out << c.name; }

class PhysicsTriggerTest : public testing::TestWithParam<TriggerCase> {};

TEST_P(PhysicsTriggerTest, TriggerEnteredOncePerEntry) {
    PhysicsWorld world;
    const BodyId gate = world.Add(TriggerDesc({0, 0, 0}, {2, 1, 0.25f}));
    std::vector<ContactEvent> all;
    BodyId mover = kNoBody;
    if (GetParam().moverType == BodyType::Dynamic) {
        mover = world.Add(SphereDesc({0, 5, 0}));
        // Two seconds of free fall cover almost 20 m, from y 5 to about -15, so the ball is far
        // beyond the gate when its position is checked.
        all = StepAndRecord(world, 100);  // falls through the gate
        EXPECT_LT(world.Position(mover).y, -5.0f);
    } else {
        mover = world.Add(BoxDesc({0, 0, -3}, {0.4f, 0.4f, 0.4f}, BodyType::Kinematic));
        for (int pass = 0; pass < GetParam().passes; ++pass) {
            // Even passes run from z -3 to 3 and odd ones back, each starting where the last one
            // stopped, so the mover does not jump through the gate between passes.
            const float from = pass % 2 == 0 ? -3.0f : 3.0f;
            for (int i = 0; i <= 60; ++i) {
                // Moves 0.1 m a step: i = 0 gives `from`, i = 30 gives 0 and i = 60 gives -from.
                // Box and gate overlap while z is within 0.65 of 0, so several steps in a row see
                // the overlap, and they must still make one entry.
                world.SetPose(mover, {0, 0, from - from * i / 30.0f}, Quat::Identity());
                world.Step(kDt);
                all.insert(all.end(), world.Events().begin(), world.Events().end());
            }
        }
    }
    ASSERT_EQ(Count(all, ContactEventKind::TriggerEntered), GetParam().passes);
    // Unlike a solid touch, a trigger reports from its own side alone and says nothing when the
    // mover leaves, so entries are the entire list.
    for (const ContactEvent& e : all) {
        EXPECT_EQ(e.kind, ContactEventKind::TriggerEntered);
        EXPECT_EQ(e.self, gate);
        EXPECT_EQ(e.other, mover);
    }
}

// The lambda's result becomes part of the test's name, so the case names may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Movers, PhysicsTriggerTest,
                         testing::Values(TriggerCase{"FallingBall", BodyType::Dynamic, 1},
                                         TriggerCase{"KinematicBackAndForth", BodyType::Kinematic, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsWorldTest, OnlyDynamicBodiesFallUnderGravity) {
    PhysicsWorld world;
    const BodyType types[] = {BodyType::Static, BodyType::Kinematic, BodyType::Dynamic};
    BodyId ids[3];
    // Set 3 m apart so that these 1 m wide spheres cannot touch and disturb each other.
    for (int i = 0; i < 3; ++i) ids[i] = world.Add(SphereDesc({i * 3.0f, 10, 0}, types[i]));
    StepAndRecord(world, 50);
    // Compared exactly, without a tolerance: gravity must not shift these bodies by even a
    // rounding error.
    EXPECT_EQ(world.Position(ids[0]), Vec3(0, 10, 0));
    EXPECT_EQ(world.Position(ids[1]), Vec3(3, 10, 0));
    EXPECT_EQ(world.Velocity(ids[1]), Vec3::Zero());
    // 50 steps of 0.02 s are one second, so the speed is 9.81 m/s downward. The narrow tolerance
    // also rules out any noticeable damping.
    EXPECT_NEAR(world.Velocity(ids[2]).y, -9.81f * 50 * kDt, 0.01f);
}

TEST(PhysicsWorldTest, DisabledBodiesNeitherTouchNorTrigger) {
    PhysicsWorld world;
    const BodyId gate = world.Add(TriggerDesc({0, 3, 0}, {2, 0.5f, 2}));
    const BodyId floor = world.Add(BoxDesc({0, -0.5f, 0}, {5, 0.5f, 5}));
    world.SetEnabled(gate, false);
    world.SetEnabled(floor, false);
    const BodyId ball = world.Add(SphereDesc({0, 5, 0}));
    // The ball's path crosses both the gate and the floor. An enabled gate would add an entry, and
    // an enabled floor would stop the ball at 0.5.
    const std::vector<ContactEvent> events = StepAndRecord(world, 100);
    EXPECT_TRUE(events.empty());
    EXPECT_LT(world.Position(ball).y, -5.0f);
    EXPECT_FALSE(world.Enabled(floor));
}

TEST(PhysicsWorldTest, DisablingAFloorEndsTheTouchAndDropsTheRestingBall) {
    PhysicsWorld world;
    const BodyId floor = world.Add(BoxDesc({0, -0.5f, 0}, {5, 0.5f, 5}));
    const BodyId ball = world.Add(SphereDesc({0, 0.6f, 0}));
    StepAndRecord(world, 400);  // long enough for Bullet to put the ball to sleep
    // A sleeping body is not moved until something wakes it, so disabling its support has to wake
    // the ball; otherwise it would hang in the air at 0.5.
    world.SetEnabled(floor, false);
    world.Step(kDt);
    EXPECT_EQ(Count(world.Events(), ContactEventKind::CollisionEnded, ball), 1);
    EXPECT_EQ(Count(world.Events(), ContactEventKind::CollisionEnded, floor), 1);
    StepAndRecord(world, 50);
    EXPECT_LT(world.Position(ball).y, -1.0f);
}

TEST(PhysicsWorldTest, RemovingABodyEndsItsTouchesForTheOthersOnly) {
    PhysicsWorld world;
    const BodyId floor = world.Add(BoxDesc({0, -0.5f, 0}, {5, 0.5f, 5}));
    BodyDesc ballDesc = SphereDesc({0, 0.6f, 0});
    ballDesc.user = 7;
    const BodyId ball = world.Add(ballDesc);
    StepAndRecord(world, 50);
    world.Remove(ball);
    world.Remove(ball);  // a second removal is harmless
    EXPECT_FALSE(world.Exists(ball));
    // The end of the touch is reported by the step after the removal, not by Remove itself.
    world.Step(kDt);
    ASSERT_EQ(world.Events().size(), 1u);
    const ContactEvent& e = world.Events()[0];
    EXPECT_EQ(e.kind, ContactEventKind::CollisionEnded);
    EXPECT_EQ(e.self, floor);
    EXPECT_EQ(e.other, ball);
    // The user value has to outlive the body, so that whoever handles the floor's event can still
    // tell what left it.
    EXPECT_EQ(e.otherUser, 7u);
    EXPECT_GT(world.Add(SphereDesc({0, 5, 0})), ball);  // ids are not reused
}

// The friction is given to both the ground and the ball.
struct SlopeCase {
    const char* name;
    float friction;
    float launchSpeed;  // metres per second down the slope
};

void PrintTo(const SlopeCase& c, std::ostream* out) { *out << c.name; }

class PhysicsSlopeTest : public testing::TestWithParam<SlopeCase> {};

// A flat surface cut into small triangles has edges that a ball should not feel. A contact that
// took its normal from such an edge would kick the ball up, which shows as speed along the slope's
// normal or as a touch that ends.
TEST_P(PhysicsSlopeTest, BallCrossesMeshSeamsWithoutBumps) {
    constexpr float kSlope = 15.0f;
    // 4 m wide and 200 m long in z. The fastest case starts at 25 m/s and covers about 120 m in
    // its 4 seconds, so no ball runs off the end.
    const MeshData mesh = SlopeMesh(kSlope, 0.25f, 16, 800);
    PhysicsWorld world;
    BodyDesc groundDesc;
    groundDesc.shape.kind = ShapeKind::Mesh;
    groundDesc.shape.mesh = &mesh;
    groundDesc.friction = GetParam().friction;
    const BodyId ground = world.Add(groundDesc);

    const float a = kSlope * kDeg2Rad;
    // Unit vectors at right angles to each other, built from the same angle as the mesh: `normal`
    // points out of the ground, `downhill` along it toward +z.
    const Vec3 normal{0, std::cos(a), std::sin(a)};
    const Vec3 downhill{0, -std::sin(a), std::cos(a)};
    // Starts on the surface at z 2 and moves out by the radius along the normal, so the ball just
    // touches. Raising it 0.5 straight up instead would leave its centre 0.483 from the plane and
    // sink it in by 0.017.
    BodyDesc ballDesc = SphereDesc(Vec3{0, -2 * std::tan(a), 2} + normal * 0.5f);
    ballDesc.friction = GetParam().friction;
    const BodyId ball = world.Add(ballDesc);
    world.SetVelocity(ball, downhill * GetParam().launchSpeed);

    int began = 0;
    float worstNormalSpeed = 0.0f;
    for (int i = 0; i < 200; ++i) {
        world.Step(kDt);
        began += Count(world.Events(), ContactEventKind::CollisionBegan, ball);
        ASSERT_EQ(Count(world.Events(), ContactEventKind::CollisionEnded, ball), 0)
            << "left the slope at step " << i;
        // The first six steps are left out so that the contact can settle. After that, a ball that
        // follows the plane has almost no speed along the normal, whatever its speed downhill.
        if (i > 5) worstNormalSpeed = std::max(worstNormalSpeed, std::abs(world.Velocity(ball).Dot(normal)));
    }
    EXPECT_EQ(began, 1);
    EXPECT_LT(worstNormalSpeed, 0.05f);
    EXPECT_GT((world.Position(ball) - Vec3{0, -2 * std::tan(a), 2}).Dot(downhill), 10.0f);  // it did travel
    (void)ground;
}

INSTANTIATE_TEST_SUITE_P(Contacts, PhysicsSlopeTest,
                         testing::Values(SlopeCase{"Sliding", 0.0f, 5.0f}, SlopeCase{"Rolling", 0.5f, 5.0f},
                                         SlopeCase{"FastSliding", 0.0f, 25.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsWorldTest, ScaleAndCentreAreBakedIntoTheShape) {
    struct Case {
        ShapeKind kind;
        Vec3 center;
        Vec3 scale;
        float restingY;  // of the body origin, on a floor whose top is y = 0
    };
    // Scale applies to the centre as well as the size. The second sphere's lowest point is 1 - 0.5
    // = 0.5 above the body origin, so the origin comes to rest at -0.5, below the floor's top.
    const Case cases[] = {
        {ShapeKind::Sphere, {0, 0, 0}, {2, 2, 2}, 1.0f},
        {ShapeKind::Sphere, {0, 1, 0}, {1, 1, 1}, -0.5f},
        {ShapeKind::Box, {0, 0.5f, 0}, {1, 2, 1}, 0.0f},  // half height 1, centre 1 up: bottom at the origin
        {ShapeKind::Capsule, {0, 0, 0}, {1, 1.5f, 1}, 1.5f},
    };
    for (const Case& c : cases) {
        PhysicsWorld world;
        world.Add(BoxDesc({0, -0.5f, 0}, {5, 0.5f, 5}));
        // Borrowed for its position and dynamic type. Box and capsule take the sizes that
        // SphereDesc does not set from the defaults.
        BodyDesc d = SphereDesc({0, 3, 0});
        d.shape.kind = c.kind;
        d.shape.center = c.center;
        d.shape.scale = c.scale;
        d.freezeRotation = true;  // keeps the capsule upright
        const BodyId body = world.Add(d);
        StepAndRecord(world, 150);
        EXPECT_NEAR(world.Position(body).y, c.restingY, 0.02f) << int(c.kind) << " centre y " << c.center.y;
    }
}

TEST(PhysicsWorldTest, SwitchingKinematicToDynamicReleasesTheBody) {
    PhysicsWorld world;
    const BodyId ball = world.Add(SphereDesc({0, 10, 0}, BodyType::Kinematic));
    StepAndRecord(world, 30);
    EXPECT_EQ(world.Position(ball), Vec3(0, 10, 0));

    // From here 0.6 s of fall gives a speed of about 5.9 m/s and a drop of about 1.8 m, which the
    // limits below leave some room around.
    world.SetType(ball, BodyType::Dynamic);
    EXPECT_EQ(world.Type(ball), BodyType::Dynamic);
    StepAndRecord(world, 30);
    EXPECT_LT(world.Position(ball).y, 9.0f);
    EXPECT_LT(world.Velocity(ball).y, -5.0f);

    // Going back to kinematic must drop the speed gained in the fall; if it were kept, the body
    // could drift on from where it was frozen.
    world.SetType(ball, BodyType::Kinematic);
    EXPECT_EQ(world.Velocity(ball), Vec3::Zero());
    const Vec3 frozenAt = world.Position(ball);
    StepAndRecord(world, 30);
    EXPECT_EQ(world.Position(ball), frozenAt);
}

TEST(PhysicsWorldTest, FreezeRotationKeepsTheSetRotation) {
    // A box dropped corner-first onto a floor tips over unless its rotation is frozen.
    const Quat tilted = Quat::Euler(30, 20, 40);
    for (const bool freeze : {true, false}) {
        PhysicsWorld world;
        world.Add(BoxDesc({0, -0.5f, 0}, {5, 0.5f, 5}));
        BodyDesc d = BoxDesc({0, 2, 0}, {0.5f, 0.5f, 0.5f}, BodyType::Dynamic);
        d.freezeRotation = freeze;
        d.friction = 0.5f;
        const BodyId box = world.Add(d);
        // Freezing has to stop turning caused by contacts while still accepting a rotation set by
        // hand, so the tilt is given after Add.
        world.SetPose(box, {0, 2, 0}, tilted);
        StepAndRecord(world, 100);
        // Compares the up axes alone: tipping over shows, a spin about that axis does not.
        const float drift = AngleBetween(world.Rotation(box).Up(), tilted.Up());
        if (freeze) {
            EXPECT_LT(drift, 0.01f);
        } else {
            EXPECT_GT(drift, 5.0f);
        }
    }
}

TEST(PhysicsWorldTest, AForceActsForOneStepOnly) {
    PhysicsWorld world;
    // Without gravity or other bodies, the force is the one thing that can change the velocity.
    world.SetGravity(Vec3::Zero());
    BodyDesc d = SphereDesc({0, 0, 0});
    d.mass = 2.0f;
    const BodyId ball = world.Add(d);
    world.AddForce(ball, {10, 0, 0});
    world.Step(kDt);
    world.Step(kDt);
    // 10 N on 2 kg for 0.02 s gives 0.1 m/s. A force still acting in the second step would give
    // 0.2.
    EXPECT_NEAR(world.Velocity(ball).x, 10.0f / 2.0f * kDt, 1e-5f);
}

struct CcdCase {
    bool continuous;
    bool passesThrough;
};

TEST(PhysicsWorldTest, ContinuousCollisionStopsFastSmallBodies) {
    for (const CcdCase c : {CcdCase{true, false}, CcdCase{false, true}}) {
        PhysicsWorld world;
        world.SetGravity(Vec3::Zero());
        world.Add(BoxDesc({0, 0, 0}, {2, 2, 0.05f}));
        BodyDesc d = SphereDesc({0, 0, -3}, BodyType::Dynamic, 0.1f);
        d.continuous = c.continuous;
        const BodyId bullet = world.Add(d);
        // At 150 m/s one step covers 3 m, while the wall is 0.1 m thick and the ball 0.2 m wide.
        // Checking just the places where steps end cannot be relied on to stop it.
        world.SetVelocity(bullet, {0, 0, 150});
        StepAndRecord(world, 5);
        // The case without continuous collision shows that the flag makes the difference; if that
        // ball were stopped too, the other case would prove nothing.
        EXPECT_EQ(world.Position(bullet).z > 0.5f, c.passesThrough) << "continuous " << c.continuous;
    }
}

TEST(PhysicsWorldTest, SameAddsAndStepsGiveBitIdenticalRuns) {
    const MeshData mesh = SlopeMesh(20.0f, 0.5f, 8, 60);
    // Builds a fresh world on each call, so nothing but the mesh data is common to the two runs.
    // The order of the Add calls is part of what must be repeated.
    auto run = [&mesh](std::vector<float>& trace, std::vector<ContactEvent>& events) {
        PhysicsWorld world;
        BodyDesc ground;
        ground.shape.kind = ShapeKind::Mesh;
        ground.shape.mesh = &mesh;
        ground.friction = 0.4f;
        world.Add(ground);
        world.Add(TriggerDesc({0, -5, 12}, {4, 3, 0.5f}));
        BodyId balls[3];
        for (int i = 0; i < 3; ++i) {
            BodyDesc d = SphereDesc({i - 1.0f, 2.0f + i, 1.0f + i * 0.3f});
            d.friction = 0.4f;
            d.restitution = 0.3f;
            balls[i] = world.Add(d);
        }
        for (int step = 0; step < 200; ++step) {
            world.Step(kDt);
            events.insert(events.end(), world.Events().begin(), world.Events().end());
            for (const BodyId b : balls) {
                const Vec3 p = world.Position(b);
                const Quat q = world.Rotation(b);
                trace.insert(trace.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
            }
        }
    };
    std::vector<float> traceA, traceB;
    std::vector<ContactEvent> eventsA, eventsB;
    run(traceA, eventsA);
    run(traceB, eventsB);
    // The sizes must agree first, since memcmp reads traceA's length from both buffers: 3 balls *
    // 200 steps * 7 floats = 4200.
    ASSERT_EQ(traceA.size(), traceB.size());
    // Compares bits rather than values, so even 0 against -0 counts as a difference.
    EXPECT_EQ(std::memcmp(traceA.data(), traceB.data(), traceA.size() * sizeof(float)), 0);
    ASSERT_EQ(eventsA.size(), eventsB.size());
    // Makes sure the gate was reached, so that the event comparison includes trigger entries.
    EXPECT_GT(Count(eventsA, ContactEventKind::TriggerEntered), 0);
    for (size_t i = 0; i < eventsA.size(); ++i) {
        EXPECT_EQ(eventsA[i].kind, eventsB[i].kind);
        EXPECT_EQ(eventsA[i].self, eventsB[i].self);
        EXPECT_EQ(eventsA[i].other, eventsB[i].other);
    }
}

// A course loaded again gets back the tree and edge map built for it the first time; other triangles,
// or the same ones at another scale, get their own. Unused meshes stay only within the idle budget.
TEST(PhysicsWorldTest, TriangleMeshesAreBuiltOncePerContentAndUnusedOnesStayWithinTheBudget) {
    const MeshData slope = SlopeMesh(20.0f, 0.5f, 8, 60);
    const MeshData steeper = SlopeMesh(30.0f, 0.5f, 8, 60);
    PhysicsWorld world;
    TriangleMeshCache& cache = world.TriangleMeshes();
    // The description holds a pointer to the caller's mesh, so it takes meshes that live on in the
    // test; a temporary passed here would be gone before Add could read it.
    const auto ground = [](const MeshData& mesh, Vec3 scale) {
        BodyDesc d;
        d.shape.kind = ShapeKind::Mesh;
        d.shape.mesh = &mesh;
        d.shape.scale = scale;
        return d;
    };
    // Takes its ball away again, so a later roll meets the same scene and can be compared exactly
    // with the first.
    const auto rollBall = [&world] {
        const BodyId ball = world.Add(SphereDesc({0.0f, 1.0f, 1.0f}));
        StepAndRecord(world, 60);
        const Vec3 at = world.Position(ball);
        world.Remove(ball);
        return at;
    };
    BodyId body = world.Add(ground(slope, {1, 1, 1}));
    const Vec3 firstRoll = rollBall();
    world.Remove(body);
    body = world.Add(ground(slope, {1, 1, 1}));
    EXPECT_EQ(cache.Builds(), 1u) << "the same triangles again";
    EXPECT_EQ(rollBall(), firstRoll) << "and the ball rolls on them as on the first";
    // A second body on the triangles already in use, so nothing is built. The stretched slope and
    // the steeper one each need a build, which brings the total to 3.
    world.Add(ground(slope, {1, 1, 1}));
    world.Add(ground(slope, {2, 1, 1}));
    world.Add(ground(steeper, {1, 1, 1}));
    EXPECT_EQ(cache.Builds(), 3u);
    EXPECT_EQ(cache.IdleBytes(), 0u);

    cache.SetIdleBudget(0);
    // Two bodies share this mesh. Removing one does not make it idle, so even a budget of 0 must
    // not drop it.
    world.Remove(body);
    EXPECT_EQ(cache.Count(), 3u) << "a mesh still used by another body stays";
    PhysicsWorld other;
    other.TriangleMeshes().SetIdleBudget(0);
    // Here the mesh loses its sole user, and with no idle budget it has to be gone by the time the
    // count is read, leaving the steeper one.
    other.Remove(other.Add(ground(slope, {1, 1, 1})));
    other.Add(ground(steeper, {1, 1, 1}));
    EXPECT_EQ(other.TriangleMeshes().Count(), 1u) << "an unused mesh beyond the budget went";
}

TEST(PhysicsWorldTest, BadDescriptionsThrowAndUnknownIdsAreHarmless) {
    MeshData noTriangles;
    noTriangles.positions = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    noTriangles.indices = {0, 1, 2};  // collinear: no area
    MeshData badIndex = noTriangles;
    badIndex.indices = {0, 1, 9};
    // Eight copies of a valid sphere, each then spoiled in one respect, so that a missing
    // exception points to the check that failed; the index is printed with it.
    std::vector<BodyDesc> bad(8, SphereDesc({0, 0, 0}));
    bad[0].shape.radius = 0.0f;
    bad[1].mass = 0.0f;
    bad[2].position.x = NAN;
    bad[3].shape.scale = {1, 0, 1};
    bad[4].shape.kind = ShapeKind::Mesh;  // no mesh data
    bad[5].shape.kind = ShapeKind::Mesh;
    bad[5].shape.mesh = &noTriangles;
    bad[6].shape.kind = ShapeKind::Mesh;
    bad[6].shape.mesh = &badIndex;
    bad[7].shape.kind = ShapeKind::Box;
    bad[7].shape.halfExtents = {1, -1, 1};
    PhysicsWorld world;
    for (size_t i = 0; i < bad.size(); ++i) EXPECT_THROW(world.Add(bad[i]), std::invalid_argument) << i;
    EXPECT_THROW(world.Step(0.0f), std::invalid_argument);

    // No Add has succeeded in this world yet, so this id belongs to no body. Changes to it are
    // ignored and reads give zero values.
    const BodyId unknown = 99;
    world.Remove(unknown);
    world.SetPose(unknown, {1, 2, 3}, Quat::Identity());
    world.SetType(unknown, BodyType::Dynamic);
    EXPECT_FALSE(world.Exists(unknown));
    EXPECT_EQ(world.Position(unknown), Vec3::Zero());
    EXPECT_EQ(world.User(unknown), 0u);
    EXPECT_FALSE(world.Exists(kNoBody));

    BodyDesc meshDesc;
    meshDesc.shape.kind = ShapeKind::Mesh;
    const MeshData slope = SlopeMesh(10.0f, 1.0f, 2, 2);
    meshDesc.shape.mesh = &slope;
    const BodyId ground = world.Add(meshDesc);
    // A triangle mesh cannot become dynamic, and the refused change must leave the body as it was,
    // which the next line checks.
    EXPECT_THROW(world.SetType(ground, BodyType::Dynamic), std::invalid_argument);
    EXPECT_EQ(world.Type(ground), BodyType::Static);
}

}  // namespace
}  // namespace sleigh

namespace sleigh {
namespace {

// No step is run before the rays are cast, so bodies have to be found as soon as they are added.
TEST(PhysicsWorldTest, RaycastStaticFindsTheFirstStaticSolidOnly) {
    PhysicsWorld world;
    const MeshData slope = SlopeMesh(20.0f, 1.0f, 8, 40);
    BodyDesc groundDesc;
    groundDesc.shape.kind = ShapeKind::Mesh;
    groundDesc.shape.mesh = &slope;
    world.Add(groundDesc);
    world.Add(BoxDesc({5, 0, 0}, {1, 1, 1}));                           // a static box beside the slope
    world.Add(TriggerDesc({0, 0, 10}, {2, 2, 2}));                      // a trigger over the slope: passed
    world.Add(SphereDesc({0, 2, 20}, BodyType::Dynamic, 1.0f));         // a ball over the slope: passed
    world.Add(BoxDesc({0, 1, 30}, {1, 0.2f, 1}, BodyType::Kinematic));  // a moving platform: passed

    const float drop = std::tan(20.0f * kDeg2Rad);
    const Vec3 up{0, std::cos(20.0f * kDeg2Rad), std::sin(20.0f * kDeg2Rad)};
    // Each ray goes down through one of the three bodies to be passed and must report the slope
    // beneath it: about y -3.64, -7.28 and -10.92.
    for (const float z : {10.0f, 20.0f, 30.0f}) {
        PhysicsWorld::RayHit hit;
        ASSERT_TRUE(world.RaycastStatic({0, 5, z}, {0, -40, z}, hit)) << z;
        EXPECT_NEAR(hit.point.y, -z * drop, 1e-3f) << z;
        // A dot product of 1 needs a unit normal that faces up out of the slope; one facing into
        // the ground would give -1.
        EXPECT_NEAR(hit.normal.Dot(up), 1.0f, 1e-4f) << z;
    }
    PhysicsWorld::RayHit hit;
    // At x 5 the ray is outside the slope, which ends at x 4, so the hit is the top of the static
    // box at y 1.
    ASSERT_TRUE(world.RaycastStatic({5, 5, 0}, {5, -5, 0}, hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    // Ends at y 4, above both the trigger's top at 2 and the slope, so it also shows that the
    // segment is not extended beyond its end point.
    EXPECT_FALSE(world.RaycastStatic({0, 5, 10}, {0, 4, 10}, hit)) << "too short to reach the ground";
    EXPECT_FALSE(world.RaycastStatic({0, 5, 10}, {0, 5, 10}, hit)) << "no segment";
    EXPECT_FALSE(world.RaycastStatic({20, 5, 10}, {20, -40, 10}, hit)) << "beside everything";
}

}  // namespace
}  // namespace sleigh
