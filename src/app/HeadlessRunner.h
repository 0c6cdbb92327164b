#pragma once

namespace sleigh {

class GameSession;

/// Frames of 1/60 s in which no level starts or ends before a headless run with a level budget is
/// taken to be stuck: ten minutes of play, where a level takes about one.
constexpr long kStuckRunFrames = 60L * 60 * 10;

/// Runs a session without a window on the manual clock (frames of 1/60 s) until its frame or level
/// budget is spent, or a replay's recording ends. A level budget has no frame cap of its own: the run goes
/// on while levels start and end, and one stuck for kStuckRunFrames stops with a logged error. Returns the
/// process exit code: 1 for a stuck run, else the report's.
int RunHeadless(GameSession& session);

}  // namespace sleigh
