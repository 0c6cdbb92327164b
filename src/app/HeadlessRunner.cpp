#include "app/HeadlessRunner.h"

#include <string>

#include "app/GameSession.h"
#include "app/RunDriver.h"
#include "app/RunTape.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"

namespace sleigh {
namespace {

/// Without a frame or level budget a headless run plays ten minutes of game time.
constexpr long kDefaultFrames = 60L * 60 * 10;

/// Says why a run ended before its level budget was played out.
void ReportShortBudget(const CommandLine& options, int played, bool stuck) {
    if (!options.levels || played >= *options.levels) return;
    const std::string count = std::to_string(played) + " of " + std::to_string(*options.levels) + " levels";
    if (stuck) {
        Log::Error("stopped after " + count + ": no level started or ended in " +
                   std::to_string(kStuckRunFrames) + " frames");
    } else if (options.frames) {
        Log::Warning("--frames " + std::to_string(*options.frames) + " ran out after " + count);
    }
}

}  // namespace

int RunHeadless(GameSession& session) {
    Engine& engine = session.GetEngine();
    const CommandLine& options = session.Options();
    ManualClock clock(TimeState::kFrameSeconds);
    RunDriver driver(session, nullptr);
    RunTape tape(session, driver.Input(), clock);
    engine.SetInputSource(&tape);
    session.Start();
    const long frameBudget = options.frames ? *options.frames : (options.levels ? -1 : kDefaultFrames);
    bool stuck = false;
    bool loadFailed = false;
    while (!driver.Finished()) {
        // A replay runs as long as its recording, whatever budget the recorded run had.
        if (tape.Replaying()) {
            if (tape.Ended()) break;
        } else {
            if (frameBudget >= 0 && engine.time.frameCount >= frameBudget) break;
            if (options.levels && engine.time.frameCount - driver.LastProgressFrame() > kStuckRunFrames) {
                stuck = true;
                break;
            }
        }
        engine.RunFrame(tape);
        // The failure is logged with the file; there is nothing to play on.
        if (engine.LastSceneLoadFailure()) {
            loadFailed = true;
            break;
        }
        driver.AfterFrame();
        if (!tape.AfterFrame()) break;
    }
    engine.SetInputSource(nullptr);
    if (!tape.Replaying() && !loadFailed)
        ReportShortBudget(options, static_cast<int>(driver.Levels().size()), stuck);
    const int code = tape.Finish(driver);
    return stuck || loadFailed ? 1 : code;
}

}  // namespace sleigh
