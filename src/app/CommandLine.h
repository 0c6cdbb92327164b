#pragma once
#include <optional>
#include <string>
#include <vector>

namespace sleigh {

/// The program's options (see Usage()).
struct CommandLine {
    bool headless = false;
    bool autoplay = false;  ///< a bot gives the input (`bot` names which)
    bool testMode = false;
    bool stats = false;
    bool help = false;
    std::optional<long> frames;  ///< headless: stop after this many frames
    std::optional<int> levels;   ///< stop after this many levels have ended
    uint64_t seed = 1;
    std::optional<unsigned> threads;  ///< the thread budget; empty: the engine's default
    std::string bot = "skilled";      ///< with `autoplay`: skilled, idle, hold or random
    std::optional<int> startLevel;    ///< the level to start at as the menu shows it (1 is the first)
    std::string daily;                ///< "YYYY-MM-DD": start on that day's daily course, taken as today
    std::string dataDir;              ///< empty: the XDG data folder
    std::string contentDir;           ///< empty: the built-in content folder
    std::string report;               ///< "-" for standard output
    std::string screenshot;
    double screenshotAt = 0.0;     ///< game seconds
    bool verbose = false;          ///< information lines on standard error too, not only warnings and errors
    std::string record;            ///< write the run's input here
    std::string replay;            ///< play the input recorded here
    int windowWidth = 540;         ///< window points
    int windowHeight = 960;        ///< window points
    bool windowSizeGiven = false;  ///< --window was given: open exactly that size
    bool fullscreen = false;

    /// Parses argv; on a bad option, value or combination, returns nothing and sets `error` to one line.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    /// Every option with its argument and its line of help, from the table Parse reads.
    static std::string Usage();
    /// The options of `--headless --autoplay --levels N --seed S --data-dir DIR`, as tests and benchmarks
    /// run the game.
    static CommandLine HeadlessAutoplay(int levels, uint64_t seed, std::string dataDir);
};

/// The data folder: $XDG_DATA_HOME/sleighride, else ~/.local/share/sleighride, else ./sleighride-data.
std::string DefaultDataDir();

}  // namespace sleigh
