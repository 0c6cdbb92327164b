#include "app/HeadlessRunner.h"

#include "app/GameSession.h"
#include "platform/core/Clock.h"

namespace sleigh {

int RunHeadless(GameSession& session) {
    Engine& engine = session.GetEngine();
    const CommandLine& options = session.Options();
    ManualClock clock(1.0 / 60.0);
    session.Start();
    const long frames = options.frames.value_or(60 * 60 * 10);
    for (long i = 0; i < frames; ++i) engine.RunFrame(clock);
    return 0;
}

}  // namespace sleigh
