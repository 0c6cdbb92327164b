// One engine fixed step (PhysicsStep hooks, then the physics system: sync, world step, write-back and
// dispatch) for a ball sliding down a 20,000-triangle course mesh through 50 gate triggers, against a
// bare PhysicsWorld::Step of the same world; with heap allocations per step (C++ and Bullet's allocator).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

// The counter frees with free() what its operator new took with malloc(); GCC flags the pair once inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include "AllocationCounter.h"
#include "SlopeCourse.h"
#include "platform/core/Engine.h"
#include "platform/math/Angles.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace sleigh {
namespace {

using namespace bench;

constexpr float kStep = TimeState::kFixedStep;
const Vec3 kStart{0.0f, 1.2f, 5.0f};

// The player's ball in miniature: pitch from velocity, a down force and a forward clamp each step, and a
// count of its contacts.
class SlidingBall : public Behaviour {
public:
    void PhysicsStep() override {
        Rigidbody& body = *GetComponent<Rigidbody>();
        const Vec3 v = body.Velocity();
        Node().SetRotation(Quat::Euler(std::atan2(-v.y, std::max(v.z, 0.01f)) * kRad2Deg, 0.0f, 0.0f));
        body.AddForce({0.0f, -2.0f, 0.0f});
        body.SetVelocity({v.x, v.y, std::max(v.z, 6.0f)});
    }
    void CollisionBegan(const Collision& c) override { contacts += c.pointCount; }
    void CollisionEnded(const Collision&) override { ++ended; }
    long contacts = 0;
    long ended = 0;
};

class GateCounter : public Behaviour {
public:
    void TriggerEntered(Collider&) override { ++entries; }
    long entries = 0;
};

struct Course {
    Engine engine;
    SceneObject* ball = nullptr;
    std::vector<GateCounter*> gates;

    Course() {
        SceneObject& ground = engine.CreateObject("Course");
        ground.AddComponent<MeshCollider>().friction = 0.3f;
        ground.GetComponent<MeshCollider>()->SetMesh(WavyStrip(Winding::Engine));
        for (int g = 0; g < kGates; ++g) {
            SceneObject& gate = engine.CreateObject("Gate");
            const float z = float(g + 1) * kCourseLength / (kGates + 1);
            gate.Node().SetPosition({0.0f, CourseHeight(0.0f, z) + 1.0f, z});
            auto& box = gate.AddComponent<BoxCollider>();
            box.size = {float(kColumns), 4.0f, 0.5f};
            box.isTrigger = true;
            gates.push_back(&gate.AddComponent<GateCounter>());
        }
        ball = &engine.CreateObject("Ball");
        ball->tag = "Player";
        ball->Node().SetPosition(kStart);
        ball->AddComponent<SphereCollider>().friction = 0.3f;
        auto& body = ball->AddComponent<Rigidbody>();
        body.freezeRotation = true;
        body.continuous = true;
        ball->AddComponent<SlidingBall>();
        engine.RunFrame(kStep);  // bodies are made at the first step
    }

    BodyId BallBody() const { return ball->GetComponent<SphereCollider>()->Body(); }

    // Sends the ball back to the top once it nears the end of the strip (or falls off).
    void KeepOnCourse(bool throughNode) {
        PhysicsWorld& world = engine.Physics().World();
        const Vec3 p = world.Position(BallBody());
        if (p.z < kCourseLength - 10.0f && std::abs(p.x) < kColumns * 0.5f &&
            p.y > CourseHeight(0, p.z) - 5.0f)
            return;
        if (throughNode) {
            ball->Node().SetPosition(kStart);
        } else {
            world.SetPose(BallBody(), kStart, Quat::Identity());
        }
        world.SetVelocity(BallBody(), {0.0f, 0.0f, 8.0f});
    }

    long GateEntries() const {
        long n = 0;
        for (const GateCounter* g : gates) n += g->entries;
        return n;
    }
};

template <typename StepFn>
void RunSteps(benchmark::State& state, Course& course, bool throughNode, StepFn step) {
    for (int i = 0; i < 600; ++i) {  // warm up: contacts and pair caches in steady state
        step();
        course.KeepOnCourse(throughNode);
    }
    const long before = bench::Allocations();
    long events = 0;
    for (auto _ : state) {
        step();
        events += long(course.engine.Physics().World().Events().size());
        course.KeepOnCourse(throughNode);
    }
    const auto perStep = [](double n) { return benchmark::Counter(n, benchmark::Counter::kAvgIterations); };
    state.counters["allocs_per_step"] = perStep(double(bench::Allocations() - before));
    state.counters["events_per_step"] = perStep(double(events));
}

// The engine's fixed step as RunFixedSteps does it: PhysicsStep hooks, then the physics system.
void BM_EngineFixedStep(benchmark::State& state) {
    Course course;
    auto& hook = *course.ball->GetComponent<SlidingBall>();
    PhysicsSystem& physics = course.engine.Physics();
    RunSteps(state, course, true, [&] {
        hook.PhysicsStep();
        physics.FixedStep(kStep);
    });
    state.counters["gate_entries"] = double(course.GateEntries());
}
BENCHMARK(BM_EngineFixedStep)->Unit(benchmark::kMicrosecond);

// A whole engine frame holding exactly one fixed step (adds the per-frame passes of ~55 behaviours).
void BM_EngineFrameOneStep(benchmark::State& state) {
    Course course;
    RunSteps(state, course, true, [&] { course.engine.RunFrame(kStep); });
}
BENCHMARK(BM_EngineFrameOneStep)->Unit(benchmark::kMicrosecond);

// The same world stepped bare: no hooks, no sync, no write-back, no dispatch.
void BM_BareWorldStep(benchmark::State& state) {
    Course course;
    PhysicsWorld& world = course.engine.Physics().World();
    const BodyId ball = course.BallBody();
    RunSteps(state, course, false, [&] {
        const Vec3 v = world.Velocity(ball);
        world.AddForce(ball, {0.0f, -2.0f, 0.0f});
        world.SetVelocity(ball, {v.x, v.y, std::max(v.z, 6.0f)});
        world.Step(kStep);
    });
}
BENCHMARK(BM_BareWorldStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sleigh

BENCHMARK_MAIN();
