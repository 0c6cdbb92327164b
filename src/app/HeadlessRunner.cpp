#include "app/HeadlessRunner.h"

#include <string>

#include "app/GameSession.h"
#include "app/RunDriver.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"

namespace sleigh {
namespace {

/// Without a frame or level budget a headless run plays ten minutes of game time.
constexpr long kDefaultFrames = 60L * 60 * 10;

}  // namespace

int RunHeadless(GameSession& session) {
    Engine& engine = session.GetEngine();
    const CommandLine& options = session.Options();
    ManualClock clock(1.0 / 60.0);
    RunDriver driver(session, nullptr);
    engine.SetInputSource(&driver.Input());
    session.Start();
    const long frameBudget = options.frames ? *options.frames : (options.levels ? -1 : kDefaultFrames);
    bool stuck = false;
    while (!driver.Finished()) {
        if (frameBudget >= 0 && engine.time.frameCount >= frameBudget) break;
        if (options.levels && engine.time.frameCount - driver.LastProgressFrame() > kStuckRunFrames) {
            stuck = true;
            break;
        }
        engine.RunFrame(clock);
        driver.AfterFrame();
    }
    const int played = static_cast<int>(driver.Levels().size());
    const bool budgetPlayed = !options.levels || played >= *options.levels;
    if (!budgetPlayed) {
        const std::string count =
            std::to_string(played) + " of " + std::to_string(*options.levels) + " levels";
        if (stuck) {
            Log::Error("stopped after " + count + ": no level started or ended in " +
                       std::to_string(kStuckRunFrames) + " frames");
        } else {
            Log::Warning("--frames " + std::to_string(*options.frames) + " ran out after " + count);
        }
    }
    const int code = driver.Finish();
    return stuck ? 1 : code;
}

}  // namespace sleigh
