// One physics step of a ball sliding down a 20,000-triangle course with 50 gate triggers, through
// PhysicsWorld (step + contact diffing) and through bare Bullet, plus the heap allocations per step.
#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "platform/physics/PhysicsWorld.h"

namespace {

// Counts every heap allocation, C++ and Bullet's own allocator alike.
std::atomic<long> gAllocations{0};

void* CountedMalloc(size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}

void* CountedBulletAlloc(size_t size) {
    return CountedMalloc(size);
}

const bool kBulletCounted = [] {
    btAlignedAllocSetCustom(&CountedBulletAlloc, &std::free);
    return true;
}();

}  // namespace

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
    if (void* p = CountedMalloc(size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

namespace sleigh {
namespace {

constexpr float kStep = 0.02f;
constexpr int kColumns = 10;  // 1 m wide quads
constexpr int kRows = 1000;   // 0.5 m long quads: 2 x 10 x 1000 = 20,000 triangles
constexpr float kRowLength = 0.5f;
constexpr float kCourseLength = kRows * kRowLength;
constexpr int kGates = 50;
constexpr float kSlopeDrop = 0.15f;  // metres down per metre forward

float CourseHeight(float x, float z) {
    return -z * kSlopeDrop + 0.6f * std::sin(z * 0.15f) + 0.08f * std::sin(x * 0.7f + z * 0.05f);
}

// A long wavy strip descending toward +z, counter-clockwise seen from above.
MeshData WavyStrip() {
    MeshData mesh;
    for (int r = 0; r <= kRows; ++r) {
        for (int c = 0; c <= kColumns; ++c) {
            const float x = c - kColumns * 0.5f;
            const float z = r * kRowLength;
            mesh.positions.push_back({x, CourseHeight(x, z), z});
            mesh.normals.push_back(Vec3::Up());
        }
    }
    const auto at = [](int c, int r) { return uint32_t(r * (kColumns + 1) + c); };
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            mesh.indices.insert(mesh.indices.end(), {at(c, r), at(c, r + 1), at(c + 1, r)});
            mesh.indices.insert(mesh.indices.end(), {at(c + 1, r), at(c, r + 1), at(c + 1, r + 1)});
        }
    }
    return mesh;
}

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
    static const MeshData mesh = WavyStrip();
    return mesh;
}

template <typename StepFn>
void RunSteps(benchmark::State& state, Course& course, StepFn step) {
    for (int i = 0; i < 600; ++i) step();  // warm up: contacts and pair caches in steady state
    const long before = gAllocations.load();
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
        benchmark::Counter(double(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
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
