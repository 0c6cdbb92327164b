#pragma once

namespace sleigh {

class GameSession;

/// Plays a session in a window: SDL2 input, the OpenGL renderer, OpenAL sound and gamepad rumble, real
/// time paced to the target frame rate (a replay's recorded frames, at that pace). Returns the process exit
/// code (2 when no window can be opened).
int RunWindowed(GameSession& session);

}  // namespace sleigh
