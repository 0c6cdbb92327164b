#include <cstdio>
#include <string>
#include <utility>
#include <vector>
#ifdef SLEIGH_WINDOW_PROGRAM
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#endif

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "platform/core/Log.h"
#ifdef SLEIGH_HAS_WINDOW
#include "app/WindowedRunner.h"
#endif

using namespace sleigh;

#ifdef SLEIGH_WINDOW_PROGRAM
namespace {

/// A windowed run goes on in the window program beside this one, which links the window, GL and sound
/// libraries that a headless run never maps. Returns only when it cannot be started.
int RunWindowProgram(char** argv) {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::string program = (self.parent_path() / SLEIGH_WINDOW_PROGRAM).string();
    ::execv(program.c_str(), argv);
    std::fprintf(stderr, "sleighride: cannot start %s: %s\n", program.c_str(), std::strerror(errno));
    return 2;
}

}  // namespace
#endif

int main(int argc, char** argv) {
    std::string error;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto options = CommandLine::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "sleighride: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return 0;
    }
#ifdef SLEIGH_WINDOW_PROGRAM
    if (!options->headless) return RunWindowProgram(argv);
#endif
    // A run prints only warnings and errors unless asked for more.
    Log::SetQuietBelow(options->verbose ? LogLevel::Info : LogLevel::Warning);
    auto session = GameSession::Create(*options, error);
    if (!session) {
        std::fprintf(stderr, "sleighride: %s\n", error.c_str());
        return 2;
    }
    if (options->headless) return RunHeadless(*session);
#if defined(__EMSCRIPTEN__)
    return RunInPage(std::move(session));
#elif defined(SLEIGH_HAS_WINDOW)
    return RunWindowed(*session);
#else
    std::fprintf(stderr, "sleighride: this build has no window; run with --headless\n");
    return 2;
#endif
}
