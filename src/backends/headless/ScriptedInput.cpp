/*
 * Keeps scripted input in lists sorted by frame and builds the snapshot of a frame by binary
 * search in them. The scripting calls check their arguments and then insert in order, which the
 * searches rely on. Poll first turns a waiting SetHeld request into a pointer edge, then reads
 * edges, touches, axis and mouse for its frame. ToJson writes the lists out, and FromJson fills a
 * new script from them under the same frame checks.
 */
#include "backends/headless/ScriptedInput.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace sleigh {
namespace {

// Room for a long bot run's pointer changes before the live path has to grow the list.
constexpr size_t kReservedLiveEdges = 4096;

// Both directions of the recording format use this table, so changing a spelling makes existing
// recordings unreadable.
constexpr std::array<std::pair<TouchPhase, std::string_view>, 5> kPhaseNames{{
    {TouchPhase::Began, "Began"},
    {TouchPhase::Moved, "Moved"},
    {TouchPhase::Stationary, "Stationary"},
    {TouchPhase::Ended, "Ended"},
    {TouchPhase::Canceled, "Canceled"},
}};

[[noreturn]] void Fail(const std::string& message) {
    throw std::invalid_argument("ScriptedInput: " + message);
}

void RequireFrame(long frame) {
    if (frame < 1 || frame > ScriptedInput::kLastFrame) {
        Fail("frame " + std::to_string(frame) + " is outside 1.." +
             std::to_string(ScriptedInput::kLastFrame));
    }
}

// Checks the frame first, then subtracts rather than adds, so that a huge length cannot overflow.
// The frame after the span must exist too, since the closing edge goes there: a span of 1 from
// kLastFrame is refused.
void RequireSpan(long frame, long frames) {
    RequireFrame(frame);
    if (frames < 1 || frames > ScriptedInput::kLastFrame - frame) {
        Fail("a span of " + std::to_string(frames) + " frames from frame " + std::to_string(frame) +
             " must be at least 1 and end by frame " + std::to_string(ScriptedInput::kLastFrame));
    }
}

std::string_view PhaseName(TouchPhase phase) {
    for (const auto& [value, name] : kPhaseNames) {
        if (value == phase) return name;
    }
    // A phase without a row in the table is written as Began, so a new phase needs its row to
    // survive a recording.
    return "Began";
}

TouchPhase ParsePhase(std::string_view name) {
    for (const auto& [value, text] : kPhaseNames) {
        if (text == name) return value;
    }
    Fail("unknown touch phase \"" + std::string(name) + "\"");
}

// Steps past the entries of the frame itself. With entries at 3, 5, 5 and 9, frame 5 gives the
// entry at 9; the one before it is the latest that applies, and inserting here keeps entries of
// one frame in call order.
template <typename Entry>
auto FirstAfter(const std::vector<Entry>& entries, long frame) {
    return std::upper_bound(entries.begin(), entries.end(), frame,
                            [](long f, const Entry& e) { return f < e.frame; });
}

template <typename Entry>
auto FirstAtOrAfter(std::vector<Entry>& entries, long frame) {
    return std::lower_bound(entries.begin(), entries.end(), frame,
                            [](const Entry& e, long f) { return e.frame < f; });
}

}  // namespace

// ---- EdgeTrack ----

void ScriptedInput::EdgeTrack::Add(long frame, bool down, bool up) {
    const auto it = FirstAtOrAfter(_edges, frame);
    // Merges into the frame's entry to keep one per frame, because HeldBefore looks at a single
    // entry. Hold(5, 3) and Hold(8, 2) leave a down at 5, both flags at 8 and an up at 10.
    if (it != _edges.end() && it->frame == frame) {
        it->down = it->down || down;
        it->up = it->up || up;
    } else {
        _edges.insert(it, Edge{frame, down, up});
    }
}

bool ScriptedInput::EdgeTrack::HeldBefore(long frame) const {
    const auto it = std::lower_bound(_edges.begin(), _edges.end(), frame,
                                     [](const Edge& e, long f) { return e.frame < f; });
    // Every stored frame has an edge: a down leaves the pointer held, an up alone leaves it released.
    return it != _edges.begin() && std::prev(it)->down;
}

// Derives what the frame shows from the state before it, with the up applied ahead of the down.
// For Hold(5, 3) and Hold(8, 2), frame 8 is held before, so its two flags give down, up and held
// all true; a lone second down while held gives only held.
ScriptedInput::EdgeState ScriptedInput::EdgeTrack::At(long frame) const {
    const bool before = HeldBefore(frame);
    const auto it = std::lower_bound(_edges.begin(), _edges.end(), frame,
                                     [](const Edge& e, long f) { return e.frame < f; });
    if (it == _edges.end() || it->frame != frame) return {false, false, before};
    const bool releasedNow = before && it->up;
    const bool heldAfterUp = before && !it->up;
    return {it->down && !heldAfterUp, releasedNow, it->down || heldAfterUp};
}

// ---- scripting ----

ScriptedInput::ScriptedInput() { _pointer.Reserve(kReservedLiveEdges); }

ScriptedInput& ScriptedInput::Press(long frame) {
    RequireFrame(frame);
    _pointer.Add(frame, true, false);
    return *this;
}

// The up goes on the first frame after the span: Hold(5, 3) is held on 5, 6 and 7 and reports the
// up on 8.
ScriptedInput& ScriptedInput::Hold(long frame, long frames) {
    RequireSpan(frame, frames);
    _pointer.Add(frame, true, false);
    _pointer.Add(frame + frames, false, true);
    return *this;
}

ScriptedInput& ScriptedInput::Release(long frame) {
    RequireFrame(frame);
    _pointer.Add(frame, false, true);
    return *this;
}

ScriptedInput& ScriptedInput::Key(long frame, long frames) {
    RequireSpan(frame, frames);
    _keys.Add(frame, true, false);
    _keys.Add(frame + frames, false, true);
    return *this;
}

ScriptedInput& ScriptedInput::Axis(long frame, long frames, float value) {
    RequireSpan(frame, frames);
    // std::clamp would let a NaN through, whereas infinities end up at -1 or 1.
    if (std::isnan(value)) Fail("axis value at frame " + std::to_string(frame) + " is not a number");
    const long end = frame + frames;
    // Read before the erase, which also removes a change at the end frame. Axis(1, 10, 1) stores 1
    // at frame 1 and 0 at 11; Axis(3, 2, -0.5) after it reads 1 for frame 5, and leaves 1 from
    // frame 1, -0.5 from 3, 1 from 5 and 0 from 11.
    const float afterwards = AxisAt(end);
    // The span replaces whatever was scripted for its frames; what follows it is kept.
    _axis.erase(FirstAtOrAfter(_axis, frame), FirstAfter(_axis, end));
    const auto at = FirstAtOrAfter(_axis, frame);
    _axis.insert(at, {AxisChange{frame, std::clamp(value, -1.0f, 1.0f)}, AxisChange{end, afterwards}});
    return *this;
}

ScriptedInput& ScriptedInput::Touch(long frame, TouchPhase phase, Vec2 position, int fingerId) {
    RequireFrame(frame);
    const auto first = FirstAtOrAfter(_touches, frame);
    const auto end = FirstAfter(_touches, frame);
    // FillTouches writes without a bound check of its own, so this limit is what keeps a frame's
    // touches within the snapshot.
    if (end - first >= InputSnapshot::kMaxTouches) {
        Fail("more than " + std::to_string(InputSnapshot::kMaxTouches) + " touches in frame " +
             std::to_string(frame));
    }
    _touches.insert(end, TouchEntry{frame, ::sleigh::Touch{fingerId, position, phase}});
    return *this;
}

ScriptedInput& ScriptedInput::MouseAt(long frame, Vec2 position) {
    RequireFrame(frame);
    // A second position for the same frame goes after the first, and MouseAtFrame takes the last
    // one, so the later call wins.
    _mouse.insert(FirstAfter(_mouse, frame), MouseEntry{frame, position});
    return *this;
}

ScriptedInput& ScriptedInput::SetScreen(int width, int height, bool mobile) {
    if (width < 1 || height < 1) {
        Fail("screen " + std::to_string(width) + "x" + std::to_string(height) + " must be positive");
    }
    _screenWidth = width;
    _screenHeight = height;
    _mobile = mobile;
    return *this;
}

// Only stores the request; Poll applies it. Of several calls between two polls the last wins, so
// true followed by false on a released pointer leaves no press.
void ScriptedInput::SetHeld(bool held) { _liveHeld = held; }

// ---- polling ----

float ScriptedInput::AxisAt(long frame) const {
    const auto it = FirstAfter(_axis, frame);
    return it == _axis.begin() ? 0.0f : std::prev(it)->value;
}

Vec2 ScriptedInput::MouseAtFrame(long frame) const {
    const auto it = FirstAfter(_mouse, frame);
    return it == _mouse.begin() ? Vec2{} : std::prev(it)->position;
}

// Turns the waiting request into an edge only when it differs from the state before this frame.
// SetHeld(true) and then Poll(7) on a released pointer adds a down at 7; repeating SetHeld(true)
// before Poll(8) adds nothing.
void ScriptedInput::ApplyLive(long frame) {
    if (!_liveHeld) return;
    const bool wanted = *_liveHeld;
    _liveHeld.reset();
    if (frame < 1 || frame > kLastFrame || wanted == _pointer.HeldBefore(frame)) return;
    _pointer.Add(frame, wanted, !wanted);
}

// Ors into began and active and appends at out.touchCount, so the caller must pass cleared values.
// Ended and Canceled touches are listed but do not count as held.
void ScriptedInput::FillTouches(long frame, InputSnapshot& out, bool& began, bool& active) const {
    auto it = std::lower_bound(_touches.begin(), _touches.end(), frame,
                               [](const TouchEntry& e, long f) { return e.frame < f; });
    for (; it != _touches.end() && it->frame == frame; ++it) {
        const TouchPhase phase = it->touch.phase;
        began = began || phase == TouchPhase::Began;
        active = active || (phase != TouchPhase::Ended && phase != TouchPhase::Canceled);
        out.touches[static_cast<size_t>(out.touchCount++)] = it->touch;
    }
}

void ScriptedInput::Poll(long frame, InputSnapshot& out) {
    ApplyLive(frame);
    const EdgeState pointer = _pointer.At(frame);
    const EdgeState keys = _keys.At(frame);
    out = InputSnapshot{};
    bool touchBegan = false;
    bool touchActive = false;
    FillTouches(frame, out, touchBegan, touchActive);
    out.pointerDown = pointer.down;
    out.pointerUp = pointer.up;
    out.pointerHeld = pointer.held;
    out.mouseLeftHeld = pointer.held && !_mobile;
    out.anyKeyDown = pointer.down || keys.down || touchBegan;
    out.anyKeyHeld = pointer.held || keys.held || touchActive;
    out.mousePosition = MouseAtFrame(frame);
    out.verticalAxis = AxisAt(frame);
    out.screenWidth = _screenWidth;
    out.screenHeight = _screenHeight;
    out.isMobile = _mobile;
}

// ---- recording ----

namespace {

using Json = nlohmann::json;

/// Runs a read of one part of a recording, turning the JSON library's type and key errors into messages
/// that name the part.
template <typename Read>
void ReadPart(const std::string& where, Read read) {
    try {
        read();
    } catch (const Json::exception& e) {
        Fail("recording " + where + ": " + e.what());
    }
}

// A missing list counts as empty, and the static array keeps the returned reference valid after
// the call. A key present with null is refused.
const Json& RequireList(const Json& json, const char* key) {
    static const Json kEmpty = Json::array();
    if (!json.contains(key)) return kEmpty;
    const Json& list = json.at(key);
    if (!list.is_array()) Fail(std::string("recording \"") + key + "\" must be a list");
    return list;
}

long ReadFrame(const Json& entry) {
    const Json& frame = entry.at("frame");
    if (!frame.is_number_integer()) Fail("recording frame " + frame.dump() + " is not a whole number");
    const long value = frame.get<long>();
    RequireFrame(value);
    return value;
}

std::string Where(const char* list, size_t index) {
    return std::string(list) + "[" + std::to_string(index) + "]";
}

}  // namespace

Json ScriptedInput::EdgeTrack::ToJson() const {
    // Starts as an array so that an empty track is written as [] and not as null, which
    // RequireList refuses.
    Json list = Json::array();
    for (const Edge& e : _edges) list.push_back({{"frame", e.frame}, {"down", e.down}, {"up", e.up}});
    return list;
}

void ScriptedInput::EdgeTrack::AddFromJson(const Json& list, const std::string& name) {
    for (size_t i = 0; i < list.size(); ++i) {
        ReadPart(name + "[" + std::to_string(i) + "]", [&] {
            const Json& e = list.at(i);
            const bool down = e.value("down", false);
            const bool up = e.value("up", false);
            // An entry with neither flag would read as a release in HeldBefore.
            if (!down && !up)
                Fail("recording " + name + "[" + std::to_string(i) + "] is neither down nor up");
            Add(ReadFrame(e), down, up);
        });
    }
}

Json ScriptedInput::ToJson() const {
    Json axis = Json::array();
    for (const AxisChange& a : _axis) axis.push_back({{"frame", a.frame}, {"value", a.value}});
    Json touches = Json::array();
    for (const TouchEntry& t : _touches) {
        touches.push_back({{"frame", t.frame},
                           {"finger", t.touch.fingerId},
                           {"phase", PhaseName(t.touch.phase)},
                           {"x", t.touch.position.x},
                           {"y", t.touch.position.y}});
    }
    Json mouse = Json::array();
    for (const MouseEntry& m : _mouse)
        mouse.push_back({{"frame", m.frame}, {"x", m.position.x}, {"y", m.position.y}});
    return {{"screen", {{"width", _screenWidth}, {"height", _screenHeight}, {"mobile", _mobile}}},
            {"pointer", _pointer.ToJson()},
            {"keys", _keys.ToJson()},
            {"axis", std::move(axis)},
            {"touches", std::move(touches)},
            {"mouse", std::move(mouse)}};
}

void ScriptedInput::ReadAxis(const Json& list) {
    for (size_t i = 0; i < list.size(); ++i) {
        ReadPart(Where("axis", i), [&] {
            const Json& a = list.at(i);
            const long frame = ReadFrame(a);
            const float value = a.at("value").get<float>();
            // The recording holds single changes and not spans, so they go in directly instead of
            // through Axis, which would add an end change for each.
            _axis.insert(FirstAfter(_axis, frame), AxisChange{frame, std::clamp(value, -1.0f, 1.0f)});
        });
    }
}

void ScriptedInput::ReadTouches(const Json& list) {
    for (size_t i = 0; i < list.size(); ++i) {
        ReadPart(Where("touches", i), [&] {
            const Json& t = list.at(i);
            const Vec2 position{t.at("x").get<float>(), t.at("y").get<float>()};
            // Touch applies the frame order and the per-frame limit to recordings as well; a
            // missing finger reads as 0.
            Touch(ReadFrame(t), ParsePhase(t.at("phase").get<std::string>()), position, t.value("finger", 0));
        });
    }
}

void ScriptedInput::ReadMouse(const Json& list) {
    for (size_t i = 0; i < list.size(); ++i) {
        ReadPart(Where("mouse", i), [&] {
            const Json& m = list.at(i);
            MouseAt(ReadFrame(m), Vec2{m.at("x").get<float>(), m.at("y").get<float>()});
        });
    }
}

void ScriptedInput::ReadScreen(const Json& screen) {
    ReadPart("screen", [&] {
        SetScreen(screen.at("width").get<int>(), screen.at("height").get<int>(),
                  screen.value("mobile", false));
    });
}

ScriptedInput ScriptedInput::FromJson(const Json& json) {
    // Other JSON values have no keys, so without this check a bare [] would pass as an empty
    // script.
    if (!json.is_object()) Fail("a recording must be a JSON object, got " + std::string(json.type_name()));
    ScriptedInput input;
    if (json.contains("screen")) input.ReadScreen(json.at("screen"));
    input._pointer.AddFromJson(RequireList(json, "pointer"), "pointer");
    input._keys.AddFromJson(RequireList(json, "keys"), "keys");
    input.ReadAxis(RequireList(json, "axis"));
    input.ReadTouches(RequireList(json, "touches"));
    input.ReadMouse(RequireList(json, "mouse"));
    return input;
}

}  // namespace sleigh
