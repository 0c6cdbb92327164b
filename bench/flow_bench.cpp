// Heap allocations of the game flow in steady state: menu frames, in-game frames and screen switches.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "backends/headless/RecordingAudio.h"
#include "backends/headless/RecordingHaptics.h"
#include "backends/headless/ScriptedInput.h"
#include "core/PlaytimeController.h"
#include "game/GameTypes.h"
#include "platform/audio/AudioService.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/haptics/HapticsService.h"
#include "ui/InGameScreen.h"
#include "ui/UiWindow.h"
#include "ui/VictoryScreen.h"

namespace sleigh {
namespace {

constexpr int kSettleFrames = 60;

/// The main scene and its first level on a fresh data folder.
struct Game {
    Game() {
        Log::SetQuietBelow(LogLevel::Error);
        RegisterGameTypes(engine.Registry());
        engine.Audio().SetBackend(&audio);
        engine.Haptics().SetBackend(&haptics);
        engine.SetInputSource(&input);
        engine.SetBuildList(engine.Content().ReadBuildList());
        engine.LoadScene(0, LoadMode::Single);
        engine.RunFrames(kSettleFrames, TimeState::kFrameSeconds);
    }
    RecordingAudio audio;
    RecordingHaptics haptics;
    ScriptedInput input;
    Engine engine;
};

void Report(benchmark::State& state, long allocations, long units, const char* name) {
    state.counters[name] = units > 0 ? static_cast<double>(allocations) / static_cast<double>(units) : 0.0;
    state.counters["allocations"] = static_cast<double>(allocations);
}

/// One frame per iteration, with the allocations per frame.
void RunFrames(benchmark::State& state, Game& game) {
    long frames = 0;
    const long before = bench::Allocations();
    for (auto _ : state) {
        game.engine.RunFrame(TimeState::kFrameSeconds);
        ++frames;
    }
    Report(state, bench::Allocations() - before, frames, "allocs_per_frame");
}

void BM_MenuFrames(benchmark::State& state) {
    Game game;
    RunFrames(state, game);
}
BENCHMARK(BM_MenuFrames);

void BM_InGameFrames(benchmark::State& state) {
    Game game;
    PlaytimeController::instance->StartGame();
    game.engine.RunFrames(kSettleFrames, TimeState::kFrameSeconds);
    RunFrames(state, game);
}
BENCHMARK(BM_InGameFrames);

/// In-game and victory screens switched back and forth, with the fades running between the switches.
void BM_ScreenSwitchAndFade(benchmark::State& state) {
    Game game;
    PlaytimeController::instance->StartGame();
    game.engine.RunFrames(kSettleFrames, TimeState::kFrameSeconds);
    long switches = 0;
    const long before = bench::Allocations();
    for (auto _ : state) {
        UiWindow::Show<VictoryScreen>();
        game.engine.RunFrames(8, TimeState::kFrameSeconds);
        UiWindow::Show<InGameScreen>();
        game.engine.RunFrames(8, TimeState::kFrameSeconds);
        switches += 2;
    }
    Report(state, bench::Allocations() - before, switches, "allocs_per_switch");
}
BENCHMARK(BM_ScreenSwitchAndFade);

/// Baseline for the switch figure: the engine's own cost of switching a screen object off and on again.
void BM_ActivationBaseline(benchmark::State& state) {
    Game game;
    SceneObject& victory = VictoryScreen::instance->Owner();
    long pairs = 0;
    const long before = bench::Allocations();
    for (auto _ : state) {
        victory.SetActive(true);
        game.engine.RunFrame(TimeState::kFrameSeconds);
        victory.SetActive(false);
        game.engine.RunFrame(TimeState::kFrameSeconds);
        ++pairs;
    }
    Report(state, bench::Allocations() - before, pairs, "allocs_per_on_off");
}
BENCHMARK(BM_ActivationBaseline);

}  // namespace
}  // namespace sleigh

BENCHMARK_MAIN();
