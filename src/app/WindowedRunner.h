#pragma once
#include <memory>

namespace sleigh {

class GameSession;

/// Plays a session in a window: SDL2 input, the OpenGL renderer, OpenAL sound and gamepad rumble, real
/// time paced to the target frame rate (a replay's recorded frames, at that pace). Returns the process exit
/// code (2 when no window can be opened).
int RunWindowed(GameSession& session);

#ifdef __EMSCRIPTEN__
/// Plays the session in the page's canvas, one frame per animation frame of the browser, and returns
/// at once (the runtime stays for the frames). A bot's run steps a fixed 1/60 s per frame. Tells the page
/// through Module.onPreferencesWritten after each write of the preferences and Module.onRunEnded(code)
/// when the run is over. 2 when no WebGL2 context can be had.
int RunInPage(std::unique_ptr<GameSession> session);
#endif

}  // namespace sleigh
