/*
 * Turns the program's arguments into a CommandLine value, driven by one table of options that also
 * produces the help text. Parse looks each argument up in the table, takes the next argument as
 * its value where the option wants one, and lets the option's own function check and store it. It
 * also keeps a list of the options given, because the rules about which options go together are
 * checked only after the last argument, so their order does not matter. Failures travel as a false
 * return with one line of text in a shared error string. The default data folder and a ready-made
 * option set for unattended runs are built here too, without the table.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

#include "core/DailyDate.h"
#include "platform/core/NumberArgument.h"

namespace sleigh {
namespace {

constexpr int kLargestWindow = 16384;  ///< points on a side
constexpr unsigned kMostThreads = 256;

constexpr double kLatestScreenshot = 1e7;  ///< game seconds: some four months of play

/// Reads a whole number in [least, most] into `out`; false, with `out` untouched, otherwise.
template <class T>
bool ParseNumber(const std::string& text, T& out, T least, T most) {
    // The type is deduced from the output and both limits together, so callers must write limits
    // of exactly the output's type, such as 0L, 0u or uint64_t{0}; a plain 0 beside an unsigned
    // output does not compile.
    const std::optional<T> value = NumberArgument::Whole<T>(text, least, most);
    if (value) out = *value;
    return value.has_value();
}

/// "WxH" with both sides whole numbers of points in 1..kLargestWindow.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    // Splits at the first x: "720x1280" has it at index 3, giving "720" and "1280". A text without
    // one is refused before substr could be handed npos.
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    // Both sides go into locals first, so a good width followed by a bad height leaves the
    // caller's size as it was.
    int w = 0, h = 0;
    if (!ParseNumber(text.substr(0, x), w, 1, kLargestWindow) ||
        !ParseNumber(text.substr(x + 1), h, 1, kLargestWindow))
        return false;
    width = w;
    height = h;
    return true;
}

using Apply = bool (*)(CommandLine& cl, const std::string& value, std::string& error);

/// One option: how it is written, its argument (null for a switch), its line of help, and what it sets.
struct Option {
    // The table fills these fields by position, so their order here must match the order in each
    // entry of kOptions.
    const char* name;
    const char* argument;
    const char* help;
    // A plain function pointer, so the table's lambdas cannot capture anything; all they need
    // comes in as parameters. A false return must come with the error text set, since Parse passes
    // it on as it is.
    Apply apply;
    /// A replay takes this from its recording, so the two are not given together.
    bool fixedByRecording = false;
};

// Returns false in every case, so a check can set the message and report failure in a single
// return statement.
bool Fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

// The order of the entries is the order of the help text. Switches return the value of their
// assignment, which is true, and so report success. The trailing true marks an option that a
// replay refuses; entries that leave it out get false.
const Option kOptions[] = {
    {"--headless", nullptr, "no window, no audio or haptic device",
     [](CommandLine& cl, const std::string&, std::string&) { return cl.headless = true; }},
    {"--frames", "N", "headless: exit after N frames of 1/60 s",
     [](CommandLine& cl, const std::string& v, std::string& error) {
         // The field is an optional, which ParseNumber cannot write to, so the number is read into
         // a local and stored only once it is valid. The field stays empty when the option is not
         // given.
         long n = 0;
         if (!ParseNumber(v, n, 0L, std::numeric_limits<long>::max()))
             return Fail(error, "--frames needs a whole number of frames, not \"" + v + "\"");
         cl.frames = n;
         return true;
     },
     true},
    {"--autoplay", nullptr, "the built-in player bot gives the input (--bot skilled)",
     [](CommandLine& cl, const std::string&, std::string&) { return cl.autoplay = true; }, true},
    {"--bot", "NAME", "a bot plays: skilled, idle (never touches the course), hold or random",
     [](CommandLine& cl, const std::string& v, std::string& error) {
         if (v != "skilled" && v != "idle" && v != "hold" && v != "random")
             return Fail(error, "--bot needs skilled, idle, hold or random, not \"" + v + "\"");
         cl.bot = v;
         // Naming a bot also turns autoplay on, so --bot idle works alone. --autoplay leaves the
         // name untouched, so the two can be given together in either order.
         return cl.autoplay = true;
     },
     true},
    {"--start-level", "N", "start at level N; the stored level changes only when one is won",
     [](CommandLine& cl, const std::string& v, std::string& error) {
         int n = 0;
         if (!ParseNumber(v, n, 1, std::numeric_limits<int>::max()))
             return Fail(error, "--start-level needs a level number from 1, not \"" + v + "\"");
         cl.startLevel = n;
         return true;
     },
     true},
    {"--daily", "YYYY-MM-DD", "start on that day's daily course (one level unless --levels says more)",
     [](CommandLine& cl, const std::string& v, std::string& error) {
         // The parsed date is used only as a check; the text itself is what gets stored.
         if (!DailyDate::Parse(v))
             return Fail(error, "--daily needs a date that exists, written YYYY-MM-DD (years " +
                                    std::to_string(DailyDate::kFirstYear) + " to " +
                                    std::to_string(DailyDate::kLastYear) + "), not \"" + v + "\"");
         cl.daily = v;
         return true;
     },
     true},
    {"--levels", "N", "exit after N levels have ended (won or failed)",
     [](CommandLine& cl, const std::string& v, std::string& error) {
         int n = 0;
         if (!ParseNumber(v, n, 1, std::numeric_limits<int>::max()))
             return Fail(error, "--levels needs a positive whole number, not \"" + v + "\"");
         cl.levels = n;
         return true;
     },
     true},
    {"--seed", "S", "seed of every random draw (default 1)",
     [](CommandLine& cl, const std::string& v, std::string& error) {
         // Can read straight into the field because a failed parse leaves it unchanged.
         if (!ParseNumber(v, cl.seed, uint64_t{0}, std::numeric_limits<uint64_t>::max()))
             return Fail(error, "--seed needs a non-negative whole number, not \"" + v + "\"");
         return true;
     },
     true},
    {"--threads", "N", "threads the game may run at once, this one counted (0 or 1: no others)",
     [](CommandLine& cl, const std::string& v, std::string& error) {
         unsigned n = 0;
         if (!ParseNumber(v, n, 0u, kMostThreads))
             return Fail(error, "--threads needs a whole number from 0 to " + std::to_string(kMostThreads) +
                                    ", not \"" + v + "\"");
         cl.threads = n;
         return true;
     }},
    {"--data-dir", "DIR", "preferences and event logs (default: the XDG data folder)",
     [](CommandLine& cl, const std::string& v, std::string&) {
         cl.dataDir = v;
         return true;
     }},
    {"--content", "DIR", "the content folder (default: the one built in)",
     [](CommandLine& cl, const std::string& v, std::string&) {
         cl.contentDir = v;
         return true;
     }},
    {"--report", "FILE|-", "write a JSON report of the run (- for standard output)",
     [](CommandLine& cl, const std::string& v, std::string&) {
         cl.report = v;
         return true;
     }},
    {"--record", "FILE", "write the run's input, frame by frame, to FILE",
     [](CommandLine& cl, const std::string& v, std::string&) {
         cl.record = v;
         return true;
     }},
    {"--replay", "FILE", "play the input recorded in FILE (headless or in a window)",
     [](CommandLine& cl, const std::string& v, std::string&) {
         cl.replay = v;
         return true;
     }},
    {"--test-mode", nullptr, "the authoring-editor mode (rewarded-video test popup)",
     [](CommandLine& cl, const std::string&, std::string&) { return cl.testMode = true; }, true},
    {"--window", "WxH", "window size in points (default 540x960)",
     [](CommandLine& cl, const std::string& v, std::string& error) {
         if (!ParseWindowSize(v, cl.windowWidth, cl.windowHeight))
             return Fail(error, "--window needs a size like 720x1280, not \"" + v + "\"");
         // The default size can also be asked for explicitly, so the numbers alone cannot tell
         // whether the option was given; this flag does.
         return cl.windowSizeGiven = true;
     }},
    {"--fullscreen", nullptr, "play full screen (F11 switches)",
     [](CommandLine& cl, const std::string&, std::string&) { return cl.fullscreen = true; }},
    {"--screenshot", "FILE", "save a picture of the window at --at seconds of game time",
     [](CommandLine& cl, const std::string& v, std::string&) {
         cl.screenshot = v;
         return true;
     }},
    {"--at", "SEC", "when to take the screenshot (default 0)",
     [](CommandLine& cl, const std::string& v, std::string& error) {
         const std::optional<double> at = NumberArgument::Decimal(v, 0.0, kLatestScreenshot);
         if (!at) return Fail(error, "--at needs a number of seconds from 0, not \"" + v + "\"");
         cl.screenshotAt = *at;
         return true;
     }},
    {"--stats", nullptr, "print frames per second, frame time and draw calls each second",
     [](CommandLine& cl, const std::string&, std::string&) { return cl.stats = true; }},
    {"--verbose", nullptr, "print information lines too (landings, levels), not only warnings",
     [](CommandLine& cl, const std::string&, std::string&) { return cl.verbose = true; }},
    {"--help", nullptr, "this text (also -h)",
     [](CommandLine& cl, const std::string&, std::string&) { return cl.help = true; }},
};

// Returns a pointer into the static table, valid for the whole run, or null for an unknown name.
// The short form -h is mapped to --help first, so it needs no entry of its own.
const Option* FindOption(const std::string& name) {
    const std::string wanted = name == "-h" ? "--help" : name;
    for (const Option& option : kOptions)
        if (wanted == option.name) return &option;
    return nullptr;
}

// The string_view parameter makes this a comparison of characters; two const char pointers would
// compare addresses instead.
bool Given(const std::vector<const Option*>& given, std::string_view name) {
    return std::any_of(given.begin(), given.end(), [&](const Option* o) { return name == o->name; });
}

/// Options that are each fine but do not go together.
bool CheckCombinations(const CommandLine& cl, const std::vector<const Option*>& given, std::string& error) {
    // Testing the file name is enough, because Parse refuses an empty value: the name is empty
    // exactly when --screenshot was not given.
    if (Given(given, "--at") && cl.screenshot.empty()) return Fail(error, "--at needs --screenshot");
    if (cl.headless) {
        for (const char* windowOnly : {"--screenshot", "--window", "--fullscreen"})
            if (Given(given, windowOnly))
                return Fail(error, std::string(windowOnly) + " needs a window; drop --headless");
    }
    // The remaining rules concern replays only.
    if (cl.replay.empty()) return true;
    if (!cl.record.empty()) return Fail(error, "--replay and --record do not go together");
    // Goes by what was typed, not by the resulting values: --seed 1 equals the default and is
    // still refused with a replay. The first such option on the command line is the one named in
    // the error.
    for (const Option* option : given)
        if (option->fixedByRecording)
            return Fail(error,
                        std::string(option->name) + " comes from the recording; drop it with --replay");
    return true;
}

}  // namespace

std::string CommandLine::Usage() {
    // The first column of the help texts; the hand-written "(no option)" line below is spaced to
    // match it.
    constexpr size_t kHelpColumn = 27;
    std::string text = "usage: sleighride [options]\n  (no option)              play in a window\n";
    for (const Option& option : kOptions) {
        std::string line = std::string("  ") + option.name;
        if (option.argument) line += std::string(" ") + option.argument;
        // Pads to the help column, but by at least one space, so a long option never runs into its
        // help. "  --at SEC" has 10 characters and gets 17 spaces.
        line.resize(std::max(kHelpColumn, line.size() + 1), ' ');
        text += line + option.help + "\n";
    }
    return text;
}

// Works on a local value, so a failure part way through hands back nothing half filled. The
// arguments must not include the program's name, since the first one is already looked up as an
// option. When an option with a value is repeated, the last one wins.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    std::vector<const Option*> given;
    for (size_t i = 0; i < args.size(); ++i) {
        const Option* option = FindOption(args[i]);
        if (!option) {
            error = "unknown option \"" + args[i] + "\" (see --help)";
            return std::nullopt;
        }
        std::string value;
        if (option->argument) {
            if (i + 1 >= args.size()) {
                error = "option " + args[i] + " needs a value";
                return std::nullopt;
            }
            // Moves the index onto the value, so the loop's own increment then steps past it. The
            // value is not looked up as an option, which lets "--report -" through.
            value = args[++i];
            // An empty file or folder name would quietly mean "none" or "the default".
            if (value.empty()) {
                // The index already stands on the value here, so the option's name is one place
                // back.
                error = "option " + args[i - 1] + " needs a value, not an empty one";
                return std::nullopt;
            }
        }
        if (!option->apply(cl, value, error)) return std::nullopt;
        // Recorded only after its value was accepted; the combination rules rely on this list.
        given.push_back(option);
    }
    // Must come before the daily default below, which fills in a level count that nobody typed.
    if (!CheckCombinations(cl, given, error)) return std::nullopt;
    // The daily course is one course: a run on it ends with it unless told to go on.
    if (!cl.daily.empty() && !cl.levels) cl.levels = 1;
    return cl;
}

std::string DefaultDataDir() {
    // A variable that is set but empty counts as unset; otherwise the folder would become
    // "/sleighride" at the root.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/sleighride";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/sleighride";
    // With neither variable usable, the folder is relative to the current directory.
    return "sleighride-data";
}

// Fills the fields directly, so none of Parse's range or combination checks apply to these
// arguments. Everything not set here keeps its default, including the skilled bot.
CommandLine CommandLine::HeadlessAutoplay(int levels, uint64_t seed, std::string dataDir) {
    CommandLine options;
    options.headless = true;
    options.autoplay = true;
    options.levels = levels;
    options.seed = seed;
    options.dataDir = std::move(dataDir);
    return options;
}

}  // namespace sleigh
