#pragma once
#include <functional>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/RunDriver.h"
#include "platform/core/Clock.h"

namespace sleigh {

/// A game session played in process without a window, for tests and benchmarks: the session, its run
/// driver (the bot, the level budget, the records) and the manual clock, wired as a headless run wires
/// them. A test or a benchmark adds only what it watches or measures between frames.
class HeadlessPlay {
public:
    /// Null with a one-line `error` when the session cannot be made (see GameSession::Create).
    static std::unique_ptr<HeadlessPlay> Open(const CommandLine& options, std::string& error);
    ~HeadlessPlay();
    HeadlessPlay(const HeadlessPlay&) = delete;
    HeadlessPlay& operator=(const HeadlessPlay&) = delete;

    Engine& GetEngine() { return _session->GetEngine(); }
    RunDriver& Driver() { return *_driver; }
    /// Polls the engine's input from `input` (a watcher or a timer around Driver().Input()) instead of
    /// from the driver directly; null: the driver again.
    void PollFrom(InputSource* input);
    /// Requests the main scene, as a run does before its first frame.
    void Start() { _session->Start(); }
    /// One frame of TimeState::kFrameSeconds, then the driver sees it.
    void Frame();
    /// Frames until the level budget is spent or the engine has run `frameLimit` frames in all;
    /// `afterFrame`, when given, runs after each.
    void Play(long frameLimit, const std::function<void()>& afterFrame = {});
    /// The game is in play (INGAME), not on a menu or a result page.
    bool InGame();

private:
    explicit HeadlessPlay(std::unique_ptr<GameSession> session);

    std::unique_ptr<GameSession> _session;
    std::unique_ptr<RunDriver> _driver;
    ManualClock _clock{TimeState::kFrameSeconds};
    Ref<GameManager> _game;
};

}  // namespace sleigh
