/*
 * Checks the text form of an input recording: what ToText writes, Parse must read back exactly or
 * refuse with a one-line reason. Sample supplies one valid recording with every track filled, and
 * the tests compare it after a round trip, send it through a file, or damage it. Damage comes in
 * two ways: Edit changes the finished text and leaves its checksum stale, while With changes the
 * recording before it is written. The last tests cover which snapshots count as equal input and
 * how the identity of a content directory is formed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "replay/InputRecording.h"

namespace sleigh {
namespace {

// The other fields keep their defaults. The screen height is one of them, and the edited texts
// further down rely on it being written as 960.
InputSnapshot Snapshot(int screenWidth, float axis) {
    InputSnapshot s;
    s.screenWidth = screenWidth;
    s.verticalAxis = axis;
    return s;
}

/// A short recording with something in every track.
InputRecording Sample() {
    InputRecording r;
    r.game = std::string(GameVersion());
    r.content = "00ff00ff00ff00ff";
    // The largest unsigned 64-bit value, which neither a signed 64-bit integer nor a double can
    // hold exactly, so a detour through either would show up.
    r.seed = 18446744073709551615ull;
    r.testMode = true;
    r.levels = 2;
    r.preferences = {{"COINS", -20}, {"Level", 3}};
    r.frameCount = 200;
    // A track is a list of frames with values, in rising frame order. This one and input must
    // start at frame 1; shown and poseChecks may start later, here at 90 and 60.
    r.frameSeconds = {{1, 1.0 / 60.0}, {7, 0.0171234567891}};
    InputSnapshot touched = Snapshot(720, -0.25f);
    // Three flags are set, which the text packs into one number: 69 = 64 + 4 + 1. The edited cases
    // below look for that number in the entry of frame 40.
    touched.pointerDown = touched.pointerHeld = touched.isMobile = true;
    touched.mousePosition = {12.5f, 0.1f};
    touched.touchCount = 2;
    touched.touches[0] = {3, {1.0f, 2.0f}, TouchPhase::Began};
    touched.touches[1] = {-7, {300.25f, 1e-3f}, TouchPhase::Canceled};
    r.input = {{1, Snapshot(540, 0.0f)}, {40, touched}, {41, Snapshot(540, 1.0f)}};
    r.shown = {{90, false}, {120, true}};
    r.poseChecks = {{60, 0x0123456789abcdefull}, {120, 0xfedcba9876543210ull}};
    return r;
}

// The three flags are compared directly as well, so a SameInput that overlooked one of them would
// not hide its loss.
void ExpectSameInput(const InputSnapshot& a, const InputSnapshot& b) {
    EXPECT_TRUE(InputRecording::SameInput(a, b));
    EXPECT_EQ(a.pointerDown, b.pointerDown);
    EXPECT_EQ(a.pointerHeld, b.pointerHeld);
    EXPECT_EQ(a.isMobile, b.isMobile);
}

TEST(InputRecordingTest, ReadsBackWhatItWrote) {
    const InputRecording r = Sample();
    std::string error;
    const auto back = InputRecording::Parse(r.ToText(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->game, r.game);
    EXPECT_EQ(back->content, r.content);
    EXPECT_EQ(back->seed, r.seed);
    EXPECT_TRUE(back->testMode);
    EXPECT_EQ(back->levels, 2);
    EXPECT_EQ(back->preferences, r.preferences);
    EXPECT_EQ(back->frameCount, 200);
    ASSERT_EQ(back->frameSeconds.size(), 2u);
    EXPECT_EQ(back->frameSeconds[1].frame, 7);
    EXPECT_EQ(back->frameSeconds[1].value, 0.0171234567891);  // exactly: a replay needs the same bits
    ASSERT_EQ(back->input.size(), 3u);
    EXPECT_EQ(back->input[1].frame, 40);
    ExpectSameInput(back->input[1].value, r.input[1].value);
    EXPECT_EQ(back->input[1].value.touches[1].position.y, 1e-3f);
    EXPECT_EQ(back->input[1].value.touches[1].phase, TouchPhase::Canceled);
    ASSERT_EQ(back->shown.size(), 2u);
    EXPECT_FALSE(back->shown[0].value);
    ASSERT_EQ(back->poseChecks.size(), 2u);
    EXPECT_EQ(back->poseChecks[1].value, 0xfedcba9876543210ull);

    // No level budget is a state of its own: it must come back as an empty optional, not as 0.
    InputRecording unlimited = r;
    unlimited.levels.reset();
    const auto noBudget = InputRecording::Parse(unlimited.ToText(), error);
    ASSERT_TRUE(noBudget) << error;
    EXPECT_FALSE(noBudget->levels);
}

TEST(InputRecordingTest, SaveAndLoadGoThroughAFile) {
    // concat appends to the file name itself, where the / operator would make .json an entry
    // inside a directory.
    const auto file = sleigh::testing::TempPath("input-recording-test").concat(".json");
    std::string error;
    ASSERT_TRUE(Sample().Save(file, error)) << error;
    const auto loaded = InputRecording::Load(file, error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->frameCount, 200);
    std::filesystem::remove(file);
    EXPECT_FALSE(InputRecording::Load(file, error));
    EXPECT_NE(error.find("recording " + file.string() + " cannot be read"), std::string::npos) << error;

    // A recording longer than a reader accepts is not written at all.
    InputRecording endless = Sample();
    endless.frameCount = InputRecording::kMaxFrames;
    // Frames go on from 8 because the sample's last entry is at 7. The loop stops at kMaxValues /
    // 3 + 1 entries, and each is written as an array of two numbers, three JSON values, so
    // together they exceed kMaxValues.
    for (long frame = 8; endless.frameSeconds.size() <= InputRecording::kMaxValues / 3; ++frame)
        endless.frameSeconds.push_back({frame, frame % 2 ? 0.01 : 0.02});
    EXPECT_FALSE(endless.Save(file, error));
    EXPECT_NE(error.find("too long to be read back"), std::string::npos) << error;
    // The file was removed above, so its absence now shows that the refused Save left nothing
    // behind, not even a partial file.
    EXPECT_FALSE(std::filesystem::exists(file));
}

/// Replaces the first `from` in the text with `to`.
std::string Edit(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    // A pattern that no longer occurs would leave the text valid and the case meaningless, so it
    // is reported here. EXPECT is used because ASSERT cannot return from a function that gives
    // back a value.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

std::string Repeat(const std::string& piece, size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) text += piece;
    return text;
}

/// The text of a recording changed in memory, with its checksum made right again: the errors the fields
/// themselves give, not the checksum's.
std::string With(void (*change)(InputRecording&)) {
    // The change is a plain function pointer, so the lambdas passed in cannot capture anything.
    InputRecording r = Sample();
    change(r);
    return r.ToText();
}

TEST(InputRecordingTest, ABrokenRecordingIsOneLineNamingWhatIsWrong) {
    const std::string good = Sample().ToText();
    struct Case {
        std::string text;
        const char* expected;
    };
    // Edited texts carry a stale checksum, yet most of them expect an error about a field, so
    // Parse has to report a bad field before a wrong checksum. Only edits that leave every field
    // valid reach the checksum error: flags 68 instead of 69 are in range, while 128 is not.
    const Case cases[] = {
        {good.substr(0, good.size() / 2), "it is not valid JSON"},
        {"[1, 2]", "it is not a JSON object"},
        {Edit(good, "sleighride input recording", "something else"), "not a sleighride input recording"},
        {Edit(good, "\"version\": 1", "\"version\": 2"), "it is in format 2; this game reads format 1"},
        {Edit(good, "\"seed\"", "\"sowed\""), "\"seed\" is missing"},
        {Edit(good, "\"frameCount\": 200", "\"frameCount\": 0"), "\"frameCount\" is out of range"},
        {Edit(good, "\"testMode\": true", "\"testMode\": 1"), "\"testMode\" is not true or false"},
        {Edit(good, "00ff00ff00ff00ff", "00ff00ff00ff00fg"), "\"content\" is not 16 hex digits"},
        {Edit(good, "\"checksum\": \"", "\"checksum\": \"1"), "\"checksum\" is too long"},
        {Edit(good, "[41,", "[40,"), "input entry 3: frame 40 does not follow the one before"},
        {Edit(good, "[120,true]", "[201,true]"), "shown entry 2: frame is out of range"},
        {Edit(good, "[1,0.016666666666666666]", "[2,0.016666666666666666]"),
         "\"frameSeconds\" does not start at frame 1"},
        {Edit(good, "[7,0.0171234567891]", "[7,-1]"), "frameSeconds at frame 7: seconds is out of range"},
        {Edit(good, "[7,0.0171234567891]", "[7,null]"), "frameSeconds at frame 7: seconds is not a number"},
        {Edit(good, ",540,960,", ",0,960,"), "input at frame 1: screen width is out of range"},
        {Edit(good, "[41,0,", "[41,128,"), "input at frame 41: flags is out of range"},
        {Edit(good, "[3,0,", "[3,9,"), "input at frame 40: touch 1: phase is out of range"},
        {Edit(good, "1.0,540,960,[]", "1.5,540,960,[]"), "input at frame 41: vertical axis is out of range"},
        {Edit(good, "[41,0,0.0,0.0,1.0,540,960,[]]", "[41,0,0.0,0.0,1.0,540,960,[],7]"),
         "input at frame 41 has the wrong number of entries"},
        {Edit(good, "\"preferences\": {", "\"preferences\": {\"deep\":[[[[[[[1]]]]]]],"),
         "nested deeper than a recording is"},
        {Edit(good, "\"Level\":3", "\"Level\":3.5"), "preference \"Level\" is not a whole number"},
        {Edit(good, "0123456789abcdef", "0123456789abcdee"), "it is damaged (its checksum does not match"},
        {Edit(good, "[40,69,", "[40,68,"), "it is damaged"},
        {With([](InputRecording& r) { r.input.erase(r.input.begin()); }),
         "\"input\" does not start at frame 1"},
        {With([](InputRecording& r) { r.frameSeconds.clear(); }), "\"frameSeconds\" is empty"},
        {With([](InputRecording& r) {
             // The sample's last pose check is at frame 120, so an entry at 100 goes backwards.
             r.poseChecks.push_back({100, 1});
         }),
         "poseChecks entry 3: frame 100 does not follow"},
        {With([](InputRecording& r) {
             // The count is set to the maximum itself, which is still allowed. Filling the array
             // resets every touch to its defaults, so none within the new count holds leftovers.
             r.input[1].value.touchCount = InputSnapshot::kMaxTouches;
             r.input[1].value.touches.fill({});
         }),
         ""},
        {std::string(InputRecording::kMaxFileBytes + 1, ' '), "larger than a recording may be"},
        {"{\"x\": [" + Repeat("0,", InputRecording::kMaxValues) + "0]}",
         "holds more values than a recording may"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so that a message left by an earlier one cannot satisfy
        // the search below.
        std::string error;
        const auto parsed = InputRecording::Parse(c.text, error);
        if (*c.expected == '\0') {
            EXPECT_TRUE(parsed) << error;  // the edge of what is allowed
            continue;
        }
        EXPECT_FALSE(parsed) << c.expected;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(InputRecordingTest, EveryOneByteChangeOrCutIsRefusedOrChangesNothing) {
    const std::string good = Sample().ToText();
    std::string error;
    for (size_t i = 0; i < good.size(); ++i) {
        if (good[i] == ' ' || good[i] == '\n') continue;  // layout, not content
        std::string changed = good;
        // The replacement always differs from the byte it replaces and keeps the length, so
        // nothing else moves.
        changed[i] = changed[i] == '7' ? '8' : '7';
        // A digit past a double's precision reads as the same number.
        if (const auto parsed = InputRecording::Parse(changed, error)) {
            // For example, 0.016666666666666667 reads as the same double as the sample's
            // 0.016666666666666666, so writing it again gives the original text.
            EXPECT_EQ(parsed->ToText(), good) << "byte " << i << " of\n" << changed;
        }
        EXPECT_FALSE(InputRecording::Parse(std::string_view(good).substr(0, i), error)) << "cut at " << i;
    }
}

TEST(InputRecordingTest, TouchesPastTheCountAreNotInput) {
    InputSnapshot a, b;
    a.touchCount = b.touchCount = 1;
    b.touches[5].fingerId = 9;  // left over from an earlier frame
    EXPECT_TRUE(InputRecording::SameInput(a, b));
    b.touches[0].position.x = 1.0f;
    EXPECT_FALSE(InputRecording::SameInput(a, b));
    // Starts again from equal snapshots, so that the mouse button is the only difference left.
    b = a;
    b.mouseLeftHeld = true;
    EXPECT_FALSE(InputRecording::SameInput(a, b));
}

TEST(InputRecordingTest, ContentIdentityFollowsEveryFileButHiddenOnes) {
    const auto dir = sleigh::testing::TempPath("content-identity-test");
    sleigh::testing::RemoveTree(dir);
    // The scenes directory must exist before the first write, because an ofstream does not create
    // directories.
    std::filesystem::create_directories(dir / "scenes");
    const auto write = [&](const std::filesystem::path& file, const std::string& text) {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before ContentIdentity reads it.
        std::ofstream(dir / file, std::ios::binary) << text;
    };
    write("build.json", "[]");
    write("scenes/a.json", "{}");
    const std::string first = ContentIdentity(dir);
    EXPECT_EQ(first.size(), 16u);
    write(".editor-state", "anything");
    EXPECT_EQ(ContentIdentity(dir), first);
    // The same JSON value with one more space: the identity follows the bytes, not their meaning.
    write("scenes/a.json", "{ }");
    const std::string edited = ContentIdentity(dir);
    EXPECT_NE(edited, first);
    std::filesystem::rename(dir / "scenes/a.json", dir / "scenes/b.json");
    EXPECT_NE(ContentIdentity(dir), edited);  // the same bytes under another name
    sleigh::testing::RemoveTree(dir);
}

}  // namespace
}  // namespace sleigh
