// The parse of the level scenes, the game's way (JsonText::Parse, which reads well-formed content with
// JsonReader) against the nesting check and nlohmann's parser (the way it parsed them before), in turns
// within one run so that the machine's load falls on both alike. Counters: nlohmann_ms and reader_ms per
// scene parsed and freed, and reader_per_nlohmann. Argument: 1 times the parse alone, 0 the parse and the
// freeing of the tree (a prefetched scene is parsed and, once played, freed on the worker).
#include <benchmark/benchmark.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/content/ContentLimits.h"
#include "platform/content/JsonText.h"
#include "platform/core/TextFile.h"

namespace sleigh {
namespace {

std::vector<std::string> LevelScenes() {
    std::vector<std::string> texts;
    for (int level = 1; level <= 12; ++level)
        texts.push_back(TextFile::ReadText(
            std::string(SLEIGH_CONTENT_DIR) + "/scenes/level" + std::to_string(level) + ".json",
            ContentLimits::kMaxFileBytes));
    return texts;
}

template <class Parse>
double TimeParse(const std::string& text, bool parseOnly, Parse parse) {
    const auto start = std::chrono::steady_clock::now();
    double parsed = 0.0;
    {
        nlohmann::json json = parse(text);
        benchmark::DoNotOptimize(json);
        parsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    return parseOnly ? parsed
                     : std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SceneParse(benchmark::State& state) {
    const bool parseOnly = state.range(0) == 1;
    const std::vector<std::string> texts = LevelScenes();
    double nlohmannSeconds = 0.0, readerSeconds = 0.0;
    long parses = 0;
    for (auto _ : state) {
        double iteration = 0.0;
        for (const std::string& text : texts) {
            const double before = TimeParse(text, parseOnly, [](const std::string& t) {
                JsonText::NestingDepth(t, ContentLimits::kMaxJsonDepth);  // checked before, as always
                return nlohmann::json::parse(t.begin(), t.end());
            });
            const double now =
                TimeParse(text, parseOnly, [](const std::string& t) { return JsonText::Parse(t, "scene"); });
            nlohmannSeconds += before;
            readerSeconds += now;
            iteration += before + now;
            ++parses;
        }
        state.SetIterationTime(iteration);
    }
    state.counters["nlohmann_ms"] = 1e3 * nlohmannSeconds / static_cast<double>(parses);
    state.counters["reader_ms"] = 1e3 * readerSeconds / static_cast<double>(parses);
    state.counters["reader_per_nlohmann"] = readerSeconds / nlohmannSeconds;
}
BENCHMARK(BM_SceneParse)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sleigh

BENCHMARK_MAIN();
