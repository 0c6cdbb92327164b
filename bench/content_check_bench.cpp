// The start-up content check on a data folder that has seen the content checked: the stamp hashes the
// bytes of every content file and compares it with the stored one. What that costs on a warm start.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "app/ContentCheck.h"
#include "game/GameTypes.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace sleigh {
namespace {

void BM_WarmContentCheck(benchmark::State& state) {
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("content-check-bench-" + std::to_string(::getpid()));
    LogCapture quiet;
    EngineConfig config;
    config.dataDir = dataDir;
    Engine engine(config);
    RegisterGameTypes(engine.Registry());
    engine.SetBuildList(engine.Content().ReadBuildList());
    ContentCheck check(config.contentDir, config.dataDir);
    check.Run(engine.Content(), engine.BuildList());  // the full check, once
    for (auto _ : state) {
        check.Run(engine.Content(), engine.BuildList());
        if (check.RanInFull()) state.SkipWithError("the stamp did not hold");
    }
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_WarmContentCheck)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sleigh

BENCHMARK_MAIN();
