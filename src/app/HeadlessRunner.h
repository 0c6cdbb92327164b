#pragma once

namespace sleigh {

class GameSession;

/// Runs a session without a window on the manual clock (frames of 1/60 s) until its frame or level
/// budget is spent, or a replay's recording ends. Returns the process exit code.
int RunHeadless(GameSession& session);

}  // namespace sleigh
