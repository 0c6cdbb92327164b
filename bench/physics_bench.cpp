// One physics step of a ball sliding down a 20,000-triangle course with 50 gate triggers, through
// PhysicsWorld (step + contact diffing) and through bare Bullet, plus the heap allocations per step.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>

// The counter frees with free() what its operator new took with malloc(); GCC flags the pair once inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include "AllocationCounter.h"
#include "SlopeCourse.h"
#include "platform/core/TimeState.h"
#include "platform/physics/PhysicsWorld.h"

namespace sleigh {
namespace {

using namespace bench;

constexpr float kStep = TimeState::kFixedStep;

struct Course {
    PhysicsWorld world;
    BodyId ball = kNoBody;
    Vec3 start{0.0f, CourseHeight(0.0f, 5.0f) + 0.5f, 5.0f};

    explicit Course(const MeshData& mesh) {
        BodyDesc ground;
        ground.shape.kind = ShapeKind::Mesh;
        ground.shape.mesh = &mesh;
        ground.friction = 0.3f;
        world.Add(ground);
        for (int g = 0; g < kGates; ++g) {
            BodyDesc gate;
            gate.shape.kind = ShapeKind::Box;
            gate.shape.halfExtents = {kColumns * 0.5f, 2.0f, 0.25f};
            gate.trigger = true;
            const float z = (g + 1) * kCourseLength / (kGates + 1);
            gate.position = {0.0f, CourseHeight(0.0f, z) + 1.0f, z};
            world.Add(gate);
        }
        BodyDesc ball;
        ball.type = BodyType::Dynamic;
        ball.shape.radius = 0.5f;
        ball.friction = 0.3f;
        ball.continuous = true;
        ball.position = start;
        this->ball = world.Add(ball);
        Restart();
    }

    void Restart() {
        world.SetPose(ball, start, Quat::Identity());
        world.SetVelocity(ball, {0.0f, 0.0f, 8.0f});
    }

    // Sends the ball back to the top once it reaches the end of the strip (or falls off).
    void KeepOnCourse() {
        const Vec3 p = world.Position(ball);
        if (p.z > kCourseLength - 10.0f || std::abs(p.x) > kColumns * 0.5f ||
            p.y < CourseHeight(0, p.z) - 5.0f) {
            Restart();
        }
    }
};

const MeshData& SharedMesh() {
    static const MeshData mesh = WavyStrip(Winding::Bullet);
    return mesh;
}

template <typename StepFn>
void RunSteps(benchmark::State& state, Course& course, StepFn step) {
    for (int i = 0; i < 600; ++i) step();  // warm up: contacts and pair caches in steady state
    const long before = Allocations();
    long events = 0;
    long entries = 0;
    for (auto _ : state) {
        step();
        for (const ContactEvent& e : course.world.Events()) {
            ++events;
            entries += e.kind == ContactEventKind::TriggerEntered;
        }
        course.KeepOnCourse();
    }
    state.counters["allocs_per_step"] =
        benchmark::Counter(double(Allocations() - before), benchmark::Counter::kAvgIterations);
    state.counters["events_per_step"] =
        benchmark::Counter(double(events), benchmark::Counter::kAvgIterations);
    state.counters["gate_entries_per_step"] =
        benchmark::Counter(double(entries), benchmark::Counter::kAvgIterations);
}

void BM_PhysicsWorldStep(benchmark::State& state) {
    Course course(SharedMesh());
    RunSteps(state, course, [&] { course.world.Step(kStep); });
}
BENCHMARK(BM_PhysicsWorldStep)->Unit(benchmark::kMicrosecond);

void BM_BareBulletStep(benchmark::State& state) {
    Course course(SharedMesh());
    btDiscreteDynamicsWorld& bullet = course.world.BulletWorld();
    RunSteps(state, course, [&] { bullet.stepSimulation(kStep, 0, kStep); });
}
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sleigh

BENCHMARK_MAIN();
