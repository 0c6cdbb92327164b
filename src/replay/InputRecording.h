#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputSnapshot.h"

namespace sleigh {

/// A run's input, frame by frame, with what is needed to play it again into the same state: the game's
/// version, the content's identity, the seed, the options that change the game, the preferences the run
/// started from, and pose hashes to check the replay against on the way.
///
/// Frames are counted from 1. Each track lists a value from the frame it is stamped with until the next
/// entry, so a run that holds the touch for a second is one entry, not sixty.
///
/// The file is one JSON object (at most kMaxFileBytes and kMaxValues, nested at most kMaxDepth deep):
///   "format": "sleighride input recording", "version": 1, "game": "0.1", "content": 16 hex digits,
///   "seed": S, "testMode": bool, "levels": N or null, "bot": name (only when a bot played),
///   "daily": "YYYY-MM-DD" (only when the run started on that day's course, --daily),
///   "today": "YYYY-MM-DD" (only when the run made a daily course: the day it took as today),
///   "preferences": {"key": int, ...},
///   "frameCount": N,
///   "frameSeconds": [[frame, seconds], ...]         the real length of the frames from `frame` on
///   "input": [[frame, flags, mouseX, mouseY, verticalAxis, screenWidth, screenHeight,
///              [[fingerId, phase, x, y], ...]], ...]  the snapshot of the frames from `frame` on
///   "shown": [[frame, bool], ...]                    the window lost or regained the screen before `frame`
///   "poseChecks": [[frame, 16 hex digits], ...]      PoseHash() after `frame` ran
///   "checksum": 16 hex digits                        FNV-1a of the compact text of everything above
/// flags: 1 pointerDown, 2 pointerUp, 4 pointerHeld, 8 anyKeyDown, 16 anyKeyHeld, 32 mouseLeftHeld,
/// 64 isMobile. Every stamped list starts at frame 1 (shown and poseChecks may be empty), its frames rise
/// strictly and stay within frameCount.
struct InputRecording {
    static constexpr int kFormatVersion = 1;
    static constexpr size_t kMaxFileBytes = 32u << 20;
    /// JSON values (numbers, strings, lists...): some hours of play in a window, where every frame's
    /// length is its own.
    static constexpr size_t kMaxValues = 4'000'000;
    static constexpr int kMaxDepth = 5;
    static constexpr long kMaxFrames = 60L * 60 * 60 * 24;  ///< a day at 60 frames a second
    static constexpr int kMaxScreenSide = 16384;            ///< pixels
    static constexpr double kMaxFrameSeconds = 60.0;

    /// The kind of this build, as a recording names it.
    static const char* ThisBuild();
    /// Recorded by another kind of build: its pose checks may differ in the last bits (the desktop's and
    /// the browser's C libraries round float trigonometry differently) while the run plays the same.
    bool FromAnotherBuild() const { return !build.empty() && build != ThisBuild(); }

    template <class T>
    struct Stamped {
        long frame = 0;
        T value{};
    };

    std::string game;  ///< the version of the game that recorded
    /// The kind of build that recorded ("desktop" or "browser"); empty in recordings from before it was
    /// written, which count as this build's own.
    std::string build;
    std::string content;  ///< ContentIdentity() of the content it ran on
    uint64_t seed = 1;
    bool testMode = false;
    std::optional<int> levels;  ///< the level budget of the run
    std::string bot;            ///< the bot that played (--bot), empty when a person did
    std::string daily;          ///< the day whose course the run started on (--daily), or empty
    std::string today;          ///< the day the run took as today for its daily course, or empty
    std::map<std::string, int, std::less<>> preferences;
    long frameCount = 0;
    std::vector<Stamped<double>> frameSeconds;
    std::vector<Stamped<InputSnapshot>> input;
    std::vector<Stamped<bool>> shown;
    std::vector<Stamped<uint64_t>> poseChecks;

    /// The file's text (see above), one stamped entry a line.
    std::string ToText() const;
    /// Reads a file's text; on anything missing, malformed, out of range or damaged returns nothing and
    /// sets `error` to one line naming the field (and the frame) at fault.
    static std::optional<InputRecording> Parse(std::string_view text, std::string& error);
    /// Reads and parses a file; errors name the file.
    static std::optional<InputRecording> Load(const std::filesystem::path& file, std::string& error);
    /// Writes the text to a temporary file beside `file` and renames it over, so a reader never meets half
    /// a recording. False with `error` set when it cannot.
    bool Save(const std::filesystem::path& file, std::string& error) const;

    /// Whether the game sees the two snapshots as the same input (touches past touchCount are not read).
    static bool SameInput(const InputSnapshot& a, const InputSnapshot& b);
};

/// A hash of every file in the content folder (hidden files aside) by relative path and bytes, as 16 hex
/// digits: two folders with the same identity play the same.
std::string ContentIdentity(const std::filesystem::path& contentDir);

/// The version of this build of the game.
std::string_view GameVersion();

}  // namespace sleigh
