#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/Sequence.h"

namespace sleigh {
namespace {

class Idle : public Behaviour {
public:
    void EveryFrame() override { benchmark::DoNotOptimize(this); }
};

class Ticker : public Behaviour {
public:
    FrameSequence Tick() {
        while (true) {
            ++ticks;
            co_await NextFrame();
        }
    }
    long ticks = 0;
};

/// One frame of the engine with N active idle behaviours (and a running frame sequence).
void BM_FrameWithIdleBehaviours(benchmark::State& state) {
    Engine engine;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) engine.CreateObject("Idle").AddComponent<Idle>();
    engine.CreateObject("Ticker").AddComponent<Ticker>().Tick();
    engine.RunFrames(3);  // warm up: first frames, list rebuild
    const long before = bench::Allocations();
    for (auto _ : state) engine.RunFrame(TimeState::kFrameSeconds);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::Allocations() - before) / state.iterations());
}
BENCHMARK(BM_FrameWithIdleBehaviours)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
}  // namespace sleigh

BENCHMARK_MAIN();
