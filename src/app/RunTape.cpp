/*
 * Feeds each frame its length and input, either from the live sources or from a recording, and can
 * note the live ones for a later replay. NextFrameSeconds advances the frame counter that Poll and
 * AfterFrame read, so a frame must ask for its length first, then its input, and be checked last.
 * Lengths and inputs are stored only where they change, with the frame they hold from, and a
 * replay walks these tracks with cursors that only move forward.
 */
#include "app/RunTape.h"

#include <cstdio>

#include "app/DailyCourseMaker.h"
#include "app/GameSession.h"
#include "app/RunDriver.h"
#include "platform/core/Hash.h"
#include "platform/core/Preferences.h"
#include "platform/sdk/SocialSdk.h"
#include "replay/PoseHash.h"

namespace sleigh {

// Copies what the run starts from, preferences included, so the tape has to be built before play
// can change them; WindowedRun builds it before it calls session.Start().
RunTape::RunTape(GameSession& session, InputSource& liveInput, Clock& liveClock)
    : _session(session), _liveInput(liveInput), _liveClock(liveClock), _replay(session.Replay()) {
    const CommandLine& options = session.Options();
    _recordingOn = !options.record.empty();
    if (!_recordingOn) return;
    Engine& engine = session.GetEngine();
    _recording.game = GameVersion();
    _recording.build = InputRecording::ThisBuild();
    _recording.content = ContentIdentity(engine.Config().contentDir);
    _recording.seed = options.seed;
    _recording.testMode = options.testMode;
    _recording.levels = options.levels;
    if (options.autoplay) _recording.bot = options.bot;
    _recording.daily = options.daily;
    for (const auto& [key, value] : engine.Prefs().Values()) _recording.preferences[key] = value;
    _recording.frameSeconds.reserve(1024);
    _recording.input.reserve(1024);
}

double RunTape::NextFrameSeconds() {
    ++_frame;
    if (!_replay) {
        const double seconds = _liveClock.NextFrameSeconds();
        if (_recordingOn) RecordFrame(seconds);
        return seconds;
    }
    // The window's changes came between two frames in the recorded run, so they come before this one's
    // clocks.
    ReplayWindowChanges();
    const auto& track = _replay->frameSeconds;
    // Takes the entries that are due and keeps the last value in between. With entries {1, 0.016}
    // and {5, 0.033}, frames 1 to 4 return 0.016 and frame 5 on returns 0.033.
    while (_nextSeconds < track.size() && track[_nextSeconds].frame <= _frame)
        _seconds = track[_nextSeconds++].value;
    return _seconds;
}

void RunTape::RecordFrame(double seconds) {
    _recording.frameCount = _frame;
    // Compared exactly, without a tolerance, so the replay steps by the very same doubles as the
    // recorded run.
    if (_recording.frameSeconds.empty() || _recording.frameSeconds.back().value != seconds)
        _recording.frameSeconds.push_back({_frame, seconds});
}

// Unlike the other tracks these are events, not held values: a hide and a show noted for the same
// frame are both passed on, in order.
void RunTape::ReplayWindowChanges() {
    const auto& track = _replay->shown;
    for (; _nextShown < track.size() && track[_nextShown].frame <= _frame; ++_nextShown)
        _session.GetEngine().NotifyGameShown(track[_nextShown].value);
}

void RunTape::Poll(long frame, InputSnapshot& out) {
    if (_replay) {
        const auto& track = _replay->input;
        // When no entry is due, `out` stays as it was passed in, so the input holds only if the
        // caller hands in the previous frame's snapshot.
        while (_nextInput < track.size() && track[_nextInput].frame <= _frame)
            out = track[_nextInput++].value;
        return;
    }
    _liveInput.Poll(frame, out);
    if (!_recordingOn) return;
    if (_recording.input.empty() || !InputRecording::SameInput(_recording.input.back().value, out))
        _recording.input.push_back({_frame, out});
}

// A change that comes after frame 7 is noted under 8, and the replay passes it on when its counter
// reaches 8, before it returns that frame's length.
void RunTape::WindowShown(bool shown) {
    if (_replay) return;
    _session.GetEngine().NotifyGameShown(shown);
    // Told before the next frame's clocks advance, so it belongs to that frame.
    if (_recordingOn) _recording.shown.push_back({_frame + 1, shown});
}

bool RunTape::AfterFrame() {
    if (_frame % kPoseCheckFrames != 0) return true;
    if (_recordingOn) _recording.poseChecks.push_back({_frame, PoseHash()});
    if (!_replay) return true;
    const auto& checks = _replay->poseChecks;
    while (_nextCheck < checks.size() && checks[_nextCheck].frame < _frame) ++_nextCheck;
    // A frame for which the recording holds no check counts as in step.
    if (_nextCheck == checks.size() || checks[_nextCheck].frame != _frame) return true;
    const uint64_t now = PoseHash();
    if (now == checks[_nextCheck].value) return true;
    if (_replay->FromAnotherBuild()) {
        // The poses drift in their last bits, the run does not: played to the end, the outcome counts.
        if (_driftFrame == 0) _driftFrame = _frame;
        return true;
    }
    // The message is also the flag by which Finish knows that the replay failed.
    _outOfStep = "the replay went out of step with its recording at frame " + std::to_string(_frame) +
                 " (pose hash " + Fnv1a::Text(now) + ", recorded " + Fnv1a::Text(checks[_nextCheck].value) +
                 "): this build does not play the recorded run the same way";
    return false;
}

// A replay out of step returns 1 and writes neither recording nor report. A recording that can't
// be saved returns 2, but the report is still written. Otherwise the driver's exit code stands,
// even when no frame ran.
int RunTape::Finish(RunDriver& driver) {
    if (!_outOfStep.empty()) {
        std::fprintf(stderr, "sleighride: %s\n", _outOfStep.c_str());
        return 1;
    }
    if (_driftFrame != 0)
        std::fprintf(stderr,
                     "sleighride: note: recorded by the %s build, this replay's poses differ from the "
                     "recorded ones in their last bits from frame %ld on (the builds' C libraries round "
                     "float trigonometry differently); it was played to its end\n",
                     _replay->build.c_str(), _driftFrame);
    const std::string& file = _session.Options().record;
    std::string error;
    // Read at the end because the day may be given out only during the run; it must be set before
    // Save.
    if (const auto* days = _session.GetEngine().FindSystem<DailyCourseMaker>(); days && days->DayGiven())
        _recording.today = days->DayGiven()->Text();
    if (_recordingOn && _recording.frameCount == 0) {
        std::fprintf(stderr, "sleighride: no frame ran, so nothing was recorded to %s\n", file.c_str());
    } else if (_recordingOn && !_recording.Save(file, error)) {
        std::fprintf(stderr, "sleighride: %s\n", error.c_str());
        driver.Finish();
        return 2;
    }
    return driver.Finish();
}

}  // namespace sleigh
