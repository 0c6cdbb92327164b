// A headless run: the whole game, with the built-in bot at the controls, plays its first level without
// a window on the manual clock, and prints the run report.
//
// Shows: a game session made from command-line options (the content built in, a data folder of its
// own), the run driver that gives the bot's input and writes the per-level records, and the frame loop
// that tests and benchmarks share (HeadlessPlay). Exits 1 unless the level was played to its end.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/HeadlessPlay.h"
#include "app/RunReport.h"
#include "platform/core/Log.h"

int main() {
    using namespace sleigh;
    Log::SetQuietBelow(LogLevel::Warning);
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("sleighride-example-run-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);  // a first play, from level 1

    // --- set-up: one level, seed 7, the skilled bot ----------------------------------------------
    const CommandLine options = CommandLine::HeadlessAutoplay(/*levels=*/1, /*seed=*/7, dataDir.string());
    std::string error;
    auto play = HeadlessPlay::Open(options, error);
    if (!play) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }

    // --- run: until the level has ended and its page is left, at most five minutes of game time ----
    play->Start();
    play->Play(60L * 60 * 5);

    // --- report -------------------------------------------------------------------------------------
    const auto& levels = play->Driver().Levels();
    std::printf("%s", WriteRunReport(levels, options.seed, options.bot).c_str());
    const bool ended = levels.size() == 1 && !levels.front().result.empty();
    play.reset();
    std::filesystem::remove_all(dataDir);
    return ended ? 0 : 1;
}
