#include "app/CommandLine.h"

#include <charconv>
#include <cstdlib>
#include <utility>

namespace sleigh {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseSeconds(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size() && out >= 0.0;
}

bool IsBotName(const std::string& name) {
    return name == "skilled" || name == "idle" || name == "hold" || name == "random";
}

}  // namespace

std::string CommandLine::Usage() {
    return "usage: sleighride [options]\n"
           "  (no option)              play in a window\n"
           "  --headless               no window, no audio or haptic device\n"
           "  --frames N               headless: exit after N frames of 1/60 s\n"
           "  --autoplay               the built-in player bot gives the input (--bot skilled)\n"
           "  --bot NAME               a bot gives the input: skilled, idle (never touches the course),\n"
           "                           hold (holds the touch all along) or random (seeded presses)\n"
           "  --start-level N          start at level N as the menu shows it (the stored level changes\n"
           "                           only when a level is won)\n"
           "  --levels N               exit after N levels have ended (won or failed)\n"
           "  --seed S                 seed of every random draw (default 1)\n"
           "  --data-dir DIR           preferences and event logs (default: the XDG data folder)\n"
           "  --content DIR            the content folder (default: the one built in)\n"
           "  --report FILE|-          write a JSON report of the run (- for standard output)\n"
           "  --test-mode              the authoring-editor mode (rewarded-video test popup)\n"
           "  --screenshot FILE        save a picture of the window at --at seconds of game time\n"
           "  --at SEC                 when to take the screenshot (default 0)\n"
           "  --stats                  print frames per second, frame time and draw calls each second\n"
           "  --help                   this text\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    bool atGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--autoplay") {
            cl.autoplay = true;
        } else if (a == "--test-mode") {
            cl.testMode = true;
        } else if (a == "--stats") {
            cl.stats = true;
        } else if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--frames") {
            long n = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, n) || n < 0) {
                error = "--frames needs a whole number of frames, not \"" + v + "\"";
                return std::nullopt;
            }
            cl.frames = n;
        } else if (a == "--levels") {
            int n = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, n) || n < 1) {
                error = "--levels needs a positive whole number, not \"" + v + "\"";
                return std::nullopt;
            }
            cl.levels = n;
        } else if (a == "--bot") {
            if (!value(cl.bot)) return std::nullopt;
            if (!IsBotName(cl.bot)) {
                error = "--bot needs skilled, idle, hold or random, not \"" + cl.bot + "\"";
                return std::nullopt;
            }
            cl.autoplay = true;
        } else if (a == "--start-level") {
            int n = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, n) || n < 1) {
                error = "--start-level needs a level number from 1, not \"" + v + "\"";
                return std::nullopt;
            }
            cl.startLevel = n;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, cl.seed)) {
                error = "--seed needs a non-negative whole number, not \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--data-dir") {
            if (!value(cl.dataDir)) return std::nullopt;
        } else if (a == "--content") {
            if (!value(cl.contentDir)) return std::nullopt;
        } else if (a == "--report") {
            if (!value(cl.report)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(cl.screenshot)) return std::nullopt;
        } else if (a == "--at") {
            if (!value(v)) return std::nullopt;
            if (!ParseSeconds(v, cl.screenshotAt)) {
                error = "--at needs a number of seconds, not \"" + v + "\"";
                return std::nullopt;
            }
            atGiven = true;
        } else {
            error = "unknown option \"" + a + "\" (see --help)";
            return std::nullopt;
        }
    }
    if (atGiven && cl.screenshot.empty()) {
        error = "--at needs --screenshot";
        return std::nullopt;
    }
    if (cl.headless && !cl.screenshot.empty()) {
        error = "--screenshot needs a window; drop --headless";
        return std::nullopt;
    }
    return cl;
}

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/sleighride";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/sleighride";
    return "sleighride-data";
}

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
