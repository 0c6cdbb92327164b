// An in-level frame against its floor, in one run, in CPU time of the main thread: the first level played by
// the bot, and in turns (chunks of frames, the order of each turn drawn at random, so the machine's load
// falls on both alike)
//   frame_us      one engine frame of play (hooks, fixed steps, herd, gates, camera, screens, the bot);
//   bot_us        the bot's own share of that frame (its Poll), reported apart;
//   floor_us      what the frame cannot do without: the bare Bullet steps of the same world that the
//                 frame took, plus one flat formation pass over as many deer as the herd holds;
//   frame_per_floor and game_per_floor (the frame without the bot's share).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/HeadlessPlay.h"
#include "herd/PlayerSanta.h"
#include "platform/core/Log.h"
#include "platform/math/Quat.h"
#include "platform/physics/PhysicsSystem.h"

namespace sleigh {
namespace {

/// This thread's CPU time: the machine is shared, and a wall clock would count the turns taken by others.
struct Clock {
    using time_point = double;  ///< microseconds
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return 1e6 * static_cast<double>(t.tv_sec) + 1e-3 * static_cast<double>(t.tv_nsec);
    }
};
constexpr long kFrameLimit = 60L * 60;
constexpr int kChunk = 20;  ///< frames of a turn

double Micros(Clock::time_point from, Clock::time_point to) { return to - from; }

/// The bot's input, its Poll timed.
class TimedInput : public InputSource {
public:
    explicit TimedInput(InputSource& inner) : _inner(inner) {}
    void Poll(long frame, InputSnapshot& out) override {
        const auto start = Clock::now();
        _inner.Poll(frame, out);
        micros += Micros(start, Clock::now());
    }
    double micros = 0.0;

private:
    InputSource& _inner;
};

/// Each deer eases toward its place on a straight trail and faces along it: the least a formation does.
void FlatFormation(std::vector<Vec3>& positions, std::vector<Quat>& rotations, Vec3 leader) {
    for (size_t i = 0; i < positions.size(); ++i) {
        const Vec3 target{leader.x, leader.y, leader.z - 1.5f * static_cast<float>(i + 1)};
        const Vec3 step = (target - positions[i]) * 0.2f;
        positions[i] = positions[i] + step;
        rotations[i] = Quat::LookRotation(Vec3{0.0f, 0.0f, 1.0f} + step);
    }
}

void BM_LevelFrameVsFloor(benchmark::State& state) {
    Log::SetQuietBelow(LogLevel::Error);
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("sleigh-floor-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    std::string error;
    auto play = HeadlessPlay::Open(CommandLine::HeadlessAutoplay(1, 1, dataDir.string()), error);
    if (!play) {
        state.SkipWithError(error.c_str());
        return;
    }
    Engine& engine = play->GetEngine();
    TimedInput input(play->Driver().Input());
    play->PollFrom(&input);
    play->Start();
    while (!play->InGame() && engine.time.frameCount < kFrameLimit) play->Frame();
    for (int i = 0; i < 60; ++i) play->Frame();  // under way: the first slope
    btDiscreteDynamicsWorld& bullet = engine.Physics().World().BulletWorld();
    const float step = engine.time.fixedDeltaTime;
    std::vector<Vec3> positions;
    std::vector<Quat> rotations;
    std::mt19937 order(1);
    double frame = 0.0, bot = 0.0, floor = 0.0;
    long frames = 0;
    for (auto _ : state) {
        if (!play->InGame()) {
            state.SkipWithError("the level ended before the measurement did");
            break;
        }
        const PlayerSanta* santa = PlayerSanta::Instance().Get();
        const size_t herd = santa ? santa->instantiatedList.size() : 0;
        positions.assign(herd, Vec3::Zero());
        rotations.assign(herd, Quat::Identity());
        const Vec3 leader = santa ? santa->Node().Position() : Vec3::Zero();
        const auto playChunk = [&] {
            const double botBefore = input.micros;
            const auto start = Clock::now();
            for (int i = 0; i < kChunk; ++i) play->Frame();
            frame += Micros(start, Clock::now());
            bot += input.micros - botBefore;
            frames += kChunk;
        };
        // As many bare steps as a chunk of play takes (5 fixed steps per 6 frames), on the same world.
        const auto floorChunk = [&] {
            const auto start = Clock::now();
            for (int i = 0; i < kChunk; ++i) {
                if (i % 6 != 5) bullet.stepSimulation(step, 0, step);
                FlatFormation(positions, rotations, leader);
            }
            benchmark::DoNotOptimize(rotations.data());
            floor += Micros(start, Clock::now());
        };
        if (order() % 2) {
            playChunk();
            floorChunk();
        } else {
            floorChunk();
            playChunk();
        }
    }
    const double n = static_cast<double>(std::max(frames, 1L));
    state.counters["frame_us"] = frame / n;
    state.counters["bot_us"] = bot / n;
    state.counters["floor_us"] = floor / n;
    state.counters["frame_per_floor"] = floor > 0.0 ? frame / floor : 0.0;
    state.counters["game_per_floor"] = floor > 0.0 ? (frame - bot) / floor : 0.0;
    play.reset();
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_LevelFrameVsFloor)->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sleigh

BENCHMARK_MAIN();
