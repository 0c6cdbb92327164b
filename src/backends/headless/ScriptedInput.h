#pragma once
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/InputSnapshot.h"

namespace sleigh {

/// Input from a script written by frame number (frames counted from 1, as Poll counts them), for tests
/// and headless runs, plus a live mode for a bot. Live changes are stamped into the script at the frame
/// they take effect, so ToJson() after a bot run is a recording that FromJson() replays frame for frame.
///
/// The primary pointer is a timeline of down/up edges. Edges are derived from the state: a down while
/// already held or an up while released changes nothing; an up and a down in the same frame are a
/// release and a re-press (pointerUp and pointerDown both set, still held). Scripted touches only fill
/// the snapshot's touch list (and anyKeyDown / anyKeyHeld); they do not drive the primary pointer.
/// Every scripting call throws std::invalid_argument for a frame below 1 or a length below 1.
class ScriptedInput final : public InputSource {
public:
    /// Largest frame number a script may use (some 190 days at 60 frames a second). It fits a 32-bit
    /// long, so scripts and recordings mean the same on every target (wasm32, 32-bit ARM phones).
    static constexpr long kLastFrame = 1'000'000'000L;

    ScriptedInput();

    /// Pointer down at `frame`, held until a later Release.
    ScriptedInput& Press(long frame);
    /// Pointer down at `frame`, held for `frames` frames, up at frame + frames.
    ScriptedInput& Hold(long frame, long frames);
    /// Pointer up at `frame`.
    ScriptedInput& Release(long frame);
    /// A key: anyKeyDown at `frame`, anyKeyHeld for `frames` frames from it.
    ScriptedInput& Key(long frame, long frames);
    /// verticalAxis = value (clamped to -1..1) for `frames` frames from `frame`, replacing what the script
    /// said for those frames; 0 where nothing is scripted.
    ScriptedInput& Axis(long frame, long frames, float value);
    /// A touch in the snapshot of `frame` only; at most InputSnapshot::kMaxTouches per frame.
    ScriptedInput& Touch(long frame, TouchPhase phase, Vec2 position, int fingerId = 0);
    /// Mouse position (screen pixels) from `frame` on, until the next MouseAt.
    ScriptedInput& MouseAt(long frame, Vec2 position);
    /// Screen size in pixels (both positive) and whether it is a phone, for every frame.
    ScriptedInput& SetScreen(int width, int height, bool mobile);

    /// Live mode: the pointer is held (or not) from the next Poll on; the edge is derived from the change.
    void SetHeld(bool held);

    void Poll(long frame, InputSnapshot& out) override;

    /// The whole script (pointer and key edges, axis, touches, mouse, screen) as JSON.
    nlohmann::json ToJson() const;
    /// A script read back from ToJson's format; throws std::invalid_argument naming what is wrong.
    static ScriptedInput FromJson(const nlohmann::json& json);

private:
    struct Edge {
        long frame = 0;
        bool down = false;
        bool up = false;
    };
    struct EdgeState {
        bool down = false;
        bool up = false;
        bool held = false;
    };
    /// Down/up edges at most one entry per frame, sorted by frame.
    class EdgeTrack {
    public:
        void Add(long frame, bool down, bool up);
        /// Held once every edge before `frame` has applied.
        bool HeldBefore(long frame) const;
        EdgeState At(long frame) const;
        void Reserve(size_t count) { _edges.reserve(count); }
        nlohmann::json ToJson() const;
        /// Adds the edges of a ToJson() list; `name` prefixes error messages.
        void AddFromJson(const nlohmann::json& list, const std::string& name);

    private:
        std::vector<Edge> _edges;
    };
    struct AxisChange {
        long frame = 0;
        float value = 0.0f;  ///< the axis from this frame on
    };
    struct TouchEntry {
        long frame = 0;
        ::sleigh::Touch touch;
    };
    struct MouseEntry {
        long frame = 0;
        Vec2 position;
    };

    void ReadAxis(const nlohmann::json& list);
    void ReadTouches(const nlohmann::json& list);
    void ReadMouse(const nlohmann::json& list);
    void ReadScreen(const nlohmann::json& screen);

    float AxisAt(long frame) const;
    Vec2 MouseAtFrame(long frame) const;
    void ApplyLive(long frame);
    void FillTouches(long frame, InputSnapshot& out, bool& began, bool& active) const;

    EdgeTrack _pointer;
    EdgeTrack _keys;
    std::vector<AxisChange> _axis;
    std::vector<TouchEntry> _touches;
    std::vector<MouseEntry> _mouse;
    std::optional<bool> _liveHeld;
    int _screenWidth = InputSnapshot{}.screenWidth;
    int _screenHeight = InputSnapshot{}.screenHeight;
    bool _mobile = false;
};

}  // namespace sleigh
