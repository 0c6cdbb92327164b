#pragma once
#include <string>

#include "platform/core/Clock.h"
#include "platform/input/InputSnapshot.h"
#include "replay/InputRecording.h"

namespace sleigh {

class GameSession;
class RunDriver;

/// Stands between the engine and a run's own input and clock. A live run passes them through; with
/// --record it notes every frame's length and input, the window's shown changes and a pose hash every
/// kPoseCheckFrames frames, and writes them when the run ends. A replay gives the recorded frames instead,
/// checks the recorded pose hashes (a recording from another kind of build is played to its end, the
/// first differing check noted), and ends where the recording ends.
class RunTape : public InputSource, public Clock {
public:
    static constexpr long kPoseCheckFrames = 60;

    /// `liveInput` and `liveClock` drive the run unless the session replays; both must outlive this.
    RunTape(GameSession& session, InputSource& liveInput, Clock& liveClock);

    /// Starts the next frame (a replay also hands the game the window changes recorded before it).
    double NextFrameSeconds() override;
    void Poll(long frame, InputSnapshot& out) override;

    /// The window lost or regained the screen: a live run tells the game and records it; a replay keeps to
    /// the recorded changes and ignores the real window.
    void WindowShown(bool shown);
    /// After each frame. False when a replay went out of step with its recording.
    bool AfterFrame();
    bool Replaying() const { return _replay != nullptr; }
    /// A replay has played every recorded frame.
    bool Ended() const { return _replay && _frame >= _replay->frameCount; }
    /// Ends the run: reports a replay that went out of step, writes the recording (--record) and the
    /// run's report. Returns the process exit code.
    int Finish(RunDriver& driver);

private:
    void RecordFrame(double seconds);
    void ReplayWindowChanges();

    GameSession& _session;
    InputSource& _liveInput;
    Clock& _liveClock;
    const InputRecording* _replay = nullptr;
    InputRecording _recording;  ///< filled with --record
    bool _recordingOn = false;
    long _frame = 0;  ///< the frame running or just run, counted from 1
    size_t _nextSeconds = 0, _nextInput = 0, _nextShown = 0, _nextCheck = 0;
    double _seconds = 0.0;
    std::string _outOfStep;
    long _driftFrame = 0;  ///< first pose check that differed in a replay from another kind of build
};

}  // namespace sleigh
