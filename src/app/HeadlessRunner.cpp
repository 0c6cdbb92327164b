#include "app/HeadlessRunner.h"

#include "app/GameSession.h"
#include "app/RunDriver.h"
#include "platform/core/Clock.h"

namespace sleigh {

int RunHeadless(GameSession& session) {
    Engine& engine = session.GetEngine();
    const CommandLine& options = session.Options();
    ManualClock clock(1.0 / 60.0);
    RunDriver driver(session, nullptr);
    engine.SetInputSource(&driver.Input());
    session.Start();
    // Without a frame or level budget a headless run plays ten minutes of game time.
    const long limit = options.frames ? *options.frames : (options.levels ? 60L * 60 * 60 : 60L * 60 * 10);
    while (engine.time.frameCount < limit && !driver.Finished()) {
        engine.RunFrame(clock);
        driver.AfterFrame();
    }
    return driver.Finish();
}

}  // namespace sleigh
