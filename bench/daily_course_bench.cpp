// The daily course made on the device, as the menu's DAILY button makes it the first time in a run: the
// shipped manifest and segment library read, the course generated for the day and written to the data
// folder with the authoring commands run on it. The figure is wall time per course, for each weekday's
// difficulty (Monday the easiest, Sunday the hardest); the press of the button waits for it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/DailyCourseMaker.h"
#include "platform/core/Log.h"

namespace sleigh {
namespace {

namespace fs = std::filesystem;

void BM_MakeDailyCourse(benchmark::State& state) {
    // 2027-01-04 is a Monday: the argument counts the days from it.
    const int day = 4 + static_cast<int>(state.range(0));
    const std::string date = (day < 10 ? "2027-01-0" : "2027-01-") + std::to_string(day);
    const fs::path dir = fs::temp_directory_path() / ("daily-course-bench-" + std::to_string(::getpid()));
    LogCapture quiet;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir);
        DailyCourseMaker maker(SLEIGH_CONTENT_DIR, dir, std::nullopt, false);
        state.ResumeTiming();
        std::string error;
        if (maker.SceneFile(date, error).empty()) state.SkipWithError(error.c_str());
    }
    fs::remove_all(dir);
    state.SetLabel(date);
}
BENCHMARK(BM_MakeDailyCourse)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sleigh

BENCHMARK_MAIN();
