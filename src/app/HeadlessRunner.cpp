#include "app/HeadlessRunner.h"

#include "app/GameSession.h"
#include "app/RunDriver.h"
#include "app/RunTape.h"
#include "platform/core/Clock.h"

namespace sleigh {

int RunHeadless(GameSession& session) {
    Engine& engine = session.GetEngine();
    const CommandLine& options = session.Options();
    ManualClock clock(1.0 / 60.0);
    RunDriver driver(session, nullptr);
    RunTape tape(session, driver.Input(), clock);
    engine.SetInputSource(&tape);
    session.Start();
    // Without a frame or level budget a headless run plays ten minutes of game time.
    const long limit = options.frames ? *options.frames : (options.levels ? 60L * 60 * 60 : 60L * 60 * 10);
    // A replay runs as long as its recording, whatever budget the recorded run had.
    while ((tape.Replaying() ? !tape.Ended() : engine.time.frameCount < limit) && !driver.Finished()) {
        engine.RunFrame(tape);
        driver.AfterFrame();
        if (!tape.AfterFrame()) break;
    }
    engine.SetInputSource(nullptr);
    return tape.Finish(driver);
}

}  // namespace sleigh
