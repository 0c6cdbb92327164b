/*
 * Writes a run's input as JSON text, reads it back, and compares input snapshots. Saving goes from
 * Body, which builds the tree, through ChecksumOf over its compact dump to Layout, which prints it
 * line by line. Loading bounds the parse, reads the header first because its frame count limits
 * the tracks, then reads the tracks and compares the checksum last. The reading helpers report a
 * bad field by throwing Malformed, which Parse turns into an error text and an empty result.
 * ContentIdentity hashes the files of a content directory into one text.
 */
#include "replay/InputRecording.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <system_error>

#include "core/DailyDate.h"
#include "platform/content/ContentLimits.h"
#include "platform/core/Hash.h"
#include "platform/core/TextFile.h"

// The build names the version a recording records; without it every recording would claim another game.
#ifndef SLEIGH_VERSION
#error "SLEIGH_VERSION is set by the build (CMakeLists.txt, on sleigh_replay)"
#endif

namespace sleigh {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kFormatName = "sleighride input recording";
constexpr size_t kMaxTextField = 64;     ///< characters of the version and of a preference key
constexpr size_t kMaxPreferences = 256;  ///< keys

/// A malformed recording: the message names the field.
struct Malformed {
    std::string what;
};

// Marked noreturn, so the checks that call it need no return of their own afterwards. Parse
// catches the exception and hands its text to the caller.
[[noreturn]] void Fail(std::string what) { throw Malformed{std::move(what)}; }

// --- reading fields ----------------------------------------------------------------------------

const Json& Field(const Json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end()) Fail(std::string("\"") + name + "\" is missing");
    return *found;
}

int64_t Integer(const Json& value, int64_t lo, int64_t hi, const std::string& what) {
    int64_t n = 0;
    // nlohmann's parser stores a whole number without a minus sign as unsigned, so this branch
    // takes those. The comparison has to precede the cast, since 2^63 would turn negative as an
    // int64_t, and it relies on hi not being negative.
    if (value.is_number_unsigned()) {
        const uint64_t u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(hi)) Fail(what + " is out of range");
        n = static_cast<int64_t>(u);
    } else if (value.is_number_integer()) {
        n = value.get<int64_t>();
    } else {
        Fail(what + " is not a whole number");
    }
    if (n < lo || n > hi) Fail(what + " is out of range");
    return n;
}

double Number(const Json& value, double lo, double hi, const std::string& what) {
    if (!value.is_number()) Fail(what + " is not a number");
    const double d = value.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi) Fail(what + " is out of range");
    return d;
}

/// A float field: within range once rounded to the float the game reads.
float Float(const Json& value, float lo, float hi, const std::string& what) {
    // The wide first range keeps the cast to float defined. The real bounds are tested after
    // rounding, so 1.00000001 passes a limit of 1 because it becomes 1.0f.
    const double d = Number(value, -1e30, 1e30, what);
    const float f = static_cast<float>(d);
    if (f < lo || f > hi) Fail(what + " is out of range");
    return f;
}

const std::string& Text(const Json& value, size_t maxLength, const std::string& what) {
    if (!value.is_string()) Fail(what + " is not a string");
    const std::string& text = value.get_ref<const std::string&>();
    if (text.size() > maxLength) Fail(what + " is too long");
    return text;
}

/// A day as "YYYY-MM-DD".
std::string Date(const Json& value, const std::string& what) {
    const std::string& text = Text(value, kMaxTextField, what);
    if (!DailyDate::Parse(text)) Fail(what + " is not a date (YYYY-MM-DD)");
    return text;
}

bool Boolean(const Json& value, const std::string& what) {
    if (!value.is_boolean()) Fail(what + " is not true or false");
    return value.get<bool>();
}

uint64_t Hex64(const Json& value, const std::string& what) {
    const std::string& text = Text(value, 16, what);
    uint64_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n, 16);
    // from_chars stops at the first character that is no hex digit, so its end is compared as
    // well. The fixed length refuses a shortened value such as "ff", and 16 digits cannot overflow
    // 64 bits.
    if (text.size() != 16 || ec != std::errc() || end != text.data() + text.size())
        Fail(what + " is not 16 hex digits");
    return n;
}

const Json& Array(const Json& value, size_t minSize, size_t maxSize, const std::string& what) {
    if (!value.is_array()) Fail(what + " is not a list");
    if (value.size() < minSize || value.size() > maxSize) Fail(what + " has the wrong number of entries");
    return value;
}

std::string FrameName(const char* track, long frame) {
    // Gives messages such as "input at frame 12: mouse x is out of range".
    return std::string(track) + " at frame " + std::to_string(frame);
}

/// Reads a track of [frame, ...] entries; `read` fills the value from the entry.
template <class T, class Read>
std::vector<InputRecording::Stamped<T>> ReadTrack(const Json& root, const char* name, long frameCount,
                                                  bool fromFirstFrame, Read read) {
    // Frames rise strictly from 1 to frameCount, so a valid track has at most frameCount entries
    // and a longer list is refused before its entries are read.
    const Json& list =
        Array(Field(root, name), 0, static_cast<size_t>(frameCount), std::string("\"") + name + "\"");
    if (fromFirstFrame && list.empty()) Fail(std::string("\"") + name + "\" is empty");
    std::vector<InputRecording::Stamped<T>> track;
    track.reserve(list.size());
    for (const Json& entry : list) {
        const std::string where = std::string(name) + " entry " + std::to_string(track.size() + 1);
        // The empty test guards entry[0] below; how many fields follow the frame is left for the
        // read function to check.
        if (!entry.is_array() || entry.empty()) Fail(where + " is not a list starting with its frame");
        const long frame = static_cast<long>(Integer(entry[0], 1, frameCount, where + ": frame"));
        // Gaps between frames are allowed, repeats and steps back are not: 1, 5, 9 passes, while
        // 1, 5, 5 fails at entry 3.
        if (!track.empty() && frame <= track.back().frame)
            Fail(where + ": frame " + std::to_string(frame) + " does not follow the one before");
        // Such a track must already have a value for the very first frame, so a start at frame 2
        // is refused.
        if (fromFirstFrame && track.empty() && frame != 1)
            Fail(std::string("\"") + name + "\" does not start at frame 1");
        track.push_back({frame, read(entry, FrameName(name, frame))});
    }
    return track;
}

// --- the input snapshot ------------------------------------------------------------------------

enum Flag : int {
    // These bits are stored in the file, so changing a value would alter the meaning of recordings
    // already written. Pointer down and held together are 1 + 4 = 5.
    kPointerDown = 1,
    kPointerUp = 2,
    kPointerHeld = 4,
    kAnyKeyDown = 8,
    kAnyKeyHeld = 16,
    kMouseLeftHeld = 32,
    kMobile = 64,
    kAllFlags = 127,
};

int FlagsOf(const InputSnapshot& s) {
    return (s.pointerDown ? kPointerDown : 0) | (s.pointerUp ? kPointerUp : 0) |
           (s.pointerHeld ? kPointerHeld : 0) | (s.anyKeyDown ? kAnyKeyDown : 0) |
           (s.anyKeyHeld ? kAnyKeyHeld : 0) | (s.mouseLeftHeld ? kMouseLeftHeld : 0) |
           (s.isMobile ? kMobile : 0);
}

Json SnapshotEntry(long frame, const InputSnapshot& s) {
    // The entries carry no field names: ReadTouch and ReadSnapshot pick the values by index, so
    // the order here and the indices there must change together.
    Json touches = Json::array();
    for (int i = 0; i < s.touchCount; ++i) {
        const Touch& t = s.touches[static_cast<size_t>(i)];
        touches.push_back({t.fingerId, static_cast<int>(t.phase), t.position.x, t.position.y});
    }
    return Json{frame,          FlagsOf(s),    s.mousePosition.x, s.mousePosition.y,
                s.verticalAxis, s.screenWidth, s.screenHeight,    std::move(touches)};
}

constexpr float kLargestCoordinate = 1e9f;  ///< screen pixels

Touch ReadTouch(const Json& entry, const std::string& what) {
    Array(entry, 4, 4, what);
    Touch t;
    t.fingerId = static_cast<int>(Integer(entry[0], INT32_MIN, INT32_MAX, what + ": finger"));
    // The range is tested before the cast, so a number above Canceled does not become a
    // TouchPhase.
    t.phase = static_cast<TouchPhase>(
        Integer(entry[1], 0, static_cast<int>(TouchPhase::Canceled), what + ": phase"));
    t.position.x = Float(entry[2], -kLargestCoordinate, kLargestCoordinate, what + ": x");
    t.position.y = Float(entry[3], -kLargestCoordinate, kLargestCoordinate, what + ": y");
    return t;
}

InputSnapshot ReadSnapshot(const Json& entry, const std::string& what) {
    Array(entry, 8, 8, what);
    InputSnapshot s;
    // A value above kAllFlags would carry a bit that has no meaning here, and it is refused rather
    // than dropped.
    const int flags = static_cast<int>(Integer(entry[1], 0, kAllFlags, what + ": flags"));
    s.pointerDown = flags & kPointerDown;
    s.pointerUp = flags & kPointerUp;
    s.pointerHeld = flags & kPointerHeld;
    s.anyKeyDown = flags & kAnyKeyDown;
    s.anyKeyHeld = flags & kAnyKeyHeld;
    s.mouseLeftHeld = flags & kMouseLeftHeld;
    s.isMobile = flags & kMobile;
    s.mousePosition.x = Float(entry[2], -kLargestCoordinate, kLargestCoordinate, what + ": mouse x");
    s.mousePosition.y = Float(entry[3], -kLargestCoordinate, kLargestCoordinate, what + ": mouse y");
    s.verticalAxis = Float(entry[4], -1.0f, 1.0f, what + ": vertical axis");
    s.screenWidth =
        static_cast<int>(Integer(entry[5], 1, InputRecording::kMaxScreenSide, what + ": screen width"));
    s.screenHeight =
        static_cast<int>(Integer(entry[6], 1, InputRecording::kMaxScreenSide, what + ": screen height"));
    // The size limit has to be checked before the loop, because touchCount is the index into the
    // snapshot's touches there.
    const Json& touches = Array(entry[7], 0, InputSnapshot::kMaxTouches, what + ": touches");
    for (const Json& touch : touches) {
        s.touches[static_cast<size_t>(s.touchCount)] =
            ReadTouch(touch, what + ": touch " + std::to_string(s.touchCount + 1));
        ++s.touchCount;
    }
    return s;
}

// --- the whole file ----------------------------------------------------------------------------

Json Body(const InputRecording& r) {
    // The order of insertion matters. An ordered_json keeps it through a parse, so the dump hashed
    // on reading can match the one hashed on writing.
    Json body;
    body["format"] = kFormatName;
    body["version"] = InputRecording::kFormatVersion;
    body["game"] = r.game;
    // An empty text is left out of the file, and ReadHeader then leaves the member empty too. The
    // same goes for bot, daily and today.
    if (!r.build.empty()) body["build"] = r.build;
    body["content"] = r.content;
    body["seed"] = r.seed;
    body["testMode"] = r.testMode;
    // ReadHeader requires this field, so an unset value is written as null, which it reads back as
    // unset.
    body["levels"] = r.levels ? Json(*r.levels) : Json(nullptr);
    if (!r.bot.empty()) body["bot"] = r.bot;
    if (!r.daily.empty()) body["daily"] = r.daily;
    if (!r.today.empty()) body["today"] = r.today;
    body["preferences"] = Json::object();
    for (const auto& [key, value] : r.preferences) body["preferences"][key] = value;
    body["frameCount"] = r.frameCount;
    // An ordered_json keeps its members in a vector, so adding one can move the others. Each of
    // these references is therefore finished with before the next member is added.
    Json& seconds = body["frameSeconds"] = Json::array();
    for (const auto& s : r.frameSeconds) seconds.push_back({s.frame, s.value});
    Json& input = body["input"] = Json::array();
    for (const auto& s : r.input) input.push_back(SnapshotEntry(s.frame, s.value));
    Json& shown = body["shown"] = Json::array();
    for (const auto& s : r.shown) shown.push_back({s.frame, s.value});
    Json& checks = body["poseChecks"] = Json::array();
    for (const auto& s : r.poseChecks) checks.push_back({s.frame, Fnv1a::Text(s.value)});
    return body;
}

// Hashes the compact dump rather than the file's text, so indentation and line breaks do not
// count.
uint64_t ChecksumOf(const Json& body) { return Fnv1a().Add(body.dump()).Value(); }

/// Parses with the nesting and the number of values bounded, so no input can make the parser or the
/// tree's teardown run deep, or the tree take far more memory than the text.
Json ParseBounded(std::string_view text) {
    size_t values = 0;
    // Throwing from the callback ends the parse at once. Malformed is not a Json::exception, so it
    // passes the catch below with its message unchanged and reaches Parse.
    const Json::parser_callback_t bound = [&values](int depth, Json::parse_event_t event, Json&) {
        if (depth > InputRecording::kMaxDepth) Fail("it is nested deeper than a recording is");
        // Scalars, arrays and objects count one each, keys and closing brackets nothing: [1, 0.5]
        // makes 3 values.
        const bool opensValue = event == Json::parse_event_t::value ||
                                event == Json::parse_event_t::array_start ||
                                event == Json::parse_event_t::object_start;
        if (opensValue && ++values > InputRecording::kMaxValues)
            Fail("it holds more values than a recording may");
        return true;
    };
    try {
        return Json::parse(text.begin(), text.end(), bound);
    } catch (const Json::exception& e) {
        // nlohmann's message after its "[json.exception...] " tag: where the text broke off and why.
        const std::string what = e.what();
        const size_t tag = what.find("] ");
        Fail("it is not valid JSON (" + (tag == std::string::npos ? what : what.substr(tag + 2)) + ")");
    }
}

void ReadHeader(const Json& root, InputRecording& r) {
    if (!root.is_object()) Fail("it is not a JSON object");
    const auto format = root.find("format");
    // Format and version are tested ahead of the other fields, so a file of another kind or format
    // is reported as that and not as a recording with a missing field.
    if (format == root.end() || !format->is_string() || *format != kFormatName)
        Fail("it is not a sleighride input recording");
    const int64_t version = Integer(Field(root, "version"), 1, INT32_MAX, "\"version\"");
    if (version != InputRecording::kFormatVersion)
        Fail("it is in format " + std::to_string(version) + "; this game reads format " +
             std::to_string(InputRecording::kFormatVersion));
    r.game = Text(Field(root, "game"), kMaxTextField, "\"game\"");
    if (root.contains("build")) r.build = Text(root["build"], kMaxTextField, "\"build\"");
    // The digits are parsed and formatted again, so upper and lower case spellings end up as the
    // same text.
    r.content = Fnv1a::Text(Hex64(Field(root, "content"), "\"content\""));
    const Json& seed = Field(root, "seed");
    // Integer is not used here because its int64_t cannot hold seeds of 2^63 and above. The second
    // test lets a non-negative number through if it is held as signed.
    if (!seed.is_number_unsigned() && !(seed.is_number_integer() && seed.get<int64_t>() >= 0))
        Fail("\"seed\" is not a non-negative whole number");
    r.seed = seed.get<uint64_t>();
    r.testMode = Boolean(Field(root, "testMode"), "\"testMode\"");
    const Json& levels = Field(root, "levels");
    if (!levels.is_null()) r.levels = static_cast<int>(Integer(levels, 1, INT32_MAX, "\"levels\""));
    if (root.contains("bot")) r.bot = Text(root["bot"], kMaxTextField, "\"bot\"");
    if (root.contains("daily")) r.daily = Date(root["daily"], "\"daily\"");
    if (root.contains("today")) r.today = Date(root["today"], "\"today\"");
    const Json& prefs = Field(root, "preferences");
    if (!prefs.is_object() || prefs.size() > kMaxPreferences)
        Fail("\"preferences\" is not an object of integers");
    for (const auto& item : prefs.items()) {
        if (item.key().empty() || item.key().size() > kMaxTextField)
            Fail("a preference key is empty or too long");
        r.preferences[item.key()] = static_cast<int>(
            Integer(item.value(), INT32_MIN, INT32_MAX, "preference \"" + item.key() + "\""));
    }
    // Bounded here because ReadTracks takes it as the limit for both frame numbers and list
    // lengths.
    r.frameCount = static_cast<long>(
        Integer(Field(root, "frameCount"), 1, InputRecording::kMaxFrames, "\"frameCount\""));
}

void ReadTracks(const Json& root, InputRecording& r) {
    const long n = r.frameCount;
    // The true marks a track that may not be empty and must begin at frame 1, as frameSeconds and
    // input do; shown and poseChecks may be empty or begin later.
    r.frameSeconds =
        ReadTrack<double>(root, "frameSeconds", n, true, [](const Json& e, const std::string& what) {
            Array(e, 2, 2, what);
            return Number(e[1], 0.0, InputRecording::kMaxFrameSeconds, what + ": seconds");
        });
    r.input = ReadTrack<InputSnapshot>(root, "input", n, true, ReadSnapshot);
    r.shown = ReadTrack<bool>(root, "shown", n, false, [](const Json& e, const std::string& what) {
        Array(e, 2, 2, what);
        return Boolean(e[1], what);
    });
    r.poseChecks =
        ReadTrack<uint64_t>(root, "poseChecks", n, false, [](const Json& e, const std::string& what) {
            Array(e, 2, 2, what);
            return Hex64(e[1], what + ": hash");
        });
}

void CheckSum(Json root) {
    // Works on its own copy of the tree, since the field has to be removed: the sum was taken
    // before it was added. Fields the reader does not know stay in and count towards the sum.
    const uint64_t stored = Hex64(Field(root, "checksum"), "\"checksum\"");
    root.erase("checksum");
    if (stored != ChecksumOf(root)) Fail("it is damaged (its checksum does not match its contents)");
}

/// One line per stamped entry, the rest of the object as it dumps.
std::string Layout(const Json& body, uint64_t checksum) {
    // The added spacing disappears again in a parse, so a checksum taken over the compact dump
    // still holds for this text.
    std::string text = "{\n";
    for (const auto& item : body.items()) {
        text += "  " + Json(item.key()).dump() + ": ";
        if (item.value().is_array() && !item.value().empty()) {
            text += "[\n";
            for (size_t i = 0; i < item.value().size(); ++i)
                text += "    " + item.value()[i].dump() + (i + 1 < item.value().size() ? ",\n" : "\n");
            text += "  ]";
        } else {
            text += item.value().dump();
        }
        // The checksum line follows the loop, so the last member needs its comma as well.
        text += ",\n";
    }
    return text + "  \"checksum\": \"" + Fnv1a::Text(checksum) + "\"\n}\n";
}

/// The JSON values ParseBounded counts in the recording's text.
size_t ValueCount(const InputRecording& r) {
    constexpr size_t kHeader = 18;     // the object, its fields and the four lists
    constexpr size_t kPairEntry = 3;   // [frame, value]
    constexpr size_t kInputEntry = 9;  // [frame, 6 fields, [touches]]
    constexpr size_t kTouch = 5;       // [finger, phase, x, y]
    size_t count = kHeader + r.preferences.size() +
                   kPairEntry * (r.frameSeconds.size() + r.shown.size() + r.poseChecks.size());
    // An input entry without touches counts 9, and one with two touches 9 + 2 * 5 = 19.
    for (const auto& s : r.input) count += kInputEntry + kTouch * static_cast<size_t>(s.value.touchCount);
    return count;
}

}  // namespace

const char* InputRecording::ThisBuild() {
#ifdef __EMSCRIPTEN__
    return "browser";
#else
    return "desktop";
#endif
}

std::string InputRecording::ToText() const {
    // One tree serves both the checksum and the layout, so the two describe the same values.
    const Json body = Body(*this);
    return Layout(body, ChecksumOf(body));
}

std::optional<InputRecording> InputRecording::Parse(std::string_view text, std::string& error) {
    // Comes before the parse, so an oversized text is refused without building a tree.
    if (text.size() > kMaxFileBytes) {
        error = "it is larger than a recording may be";
        return std::nullopt;
    }
    try {
        const Json root = ParseBounded(text);
        InputRecording r;
        ReadHeader(root, r);
        ReadTracks(root, r);
        // Runs after the fields are read, so a malformed field is reported by its name rather than
        // as a checksum mismatch.
        CheckSum(root);
        return r;
    } catch (const Malformed& m) {
        error = m.what;
    }
    return std::nullopt;
}

std::optional<InputRecording> InputRecording::Load(const std::filesystem::path& file, std::string& error) {
    std::string text;
    try {
        text = TextFile::ReadText(file, kMaxFileBytes);
    } catch (const TextFile::Error& e) {
        error = "recording " + file.string() + " " +
                (e.kind == TextFile::Error::Kind::TooLarge ? "is larger than a recording may be" : e.reason);
        return std::nullopt;
    }
    auto recording = Parse(text, error);
    // Parse knows the text but not where it came from, so the file's name is put in front of its
    // message here.
    if (!recording) error = "recording " + file.string() + ": " + error;
    return recording;
}

bool InputRecording::Save(const std::filesystem::path& file, std::string& error) const {
    // The values are counted before the tree is built, so a recording with too many is refused
    // without that work. The empty text stands for this refusal; ToText itself returns at least
    // the braces.
    const std::string text = ValueCount(*this) > kMaxValues ? std::string() : ToText();
    if (text.empty() || text.size() > kMaxFileBytes) {
        error = "the recording is too long to be read back, so it was not written to " + file.string();
        return false;
    }
    try {
        TextFile::WriteAtomically(file, text);
    } catch (const TextFile::Error& e) {
        error = std::string("the recording cannot be written: ") + e.what();
        return false;
    }
    return true;
}

bool InputRecording::SameInput(const InputSnapshot& a, const InputSnapshot& b) {
    // Floats are compared exactly, so the smallest movement counts as a different input. The touch
    // counts are compared here too, which lets the loop below use a's count for both.
    if (FlagsOf(a) != FlagsOf(b) || a.mousePosition.x != b.mousePosition.x ||
        a.mousePosition.y != b.mousePosition.y || a.verticalAxis != b.verticalAxis ||
        a.screenWidth != b.screenWidth || a.screenHeight != b.screenHeight || a.touchCount != b.touchCount)
        return false;
    // Touches are compared place by place: the same two fingers in swapped order count as
    // different input.
    for (int i = 0; i < a.touchCount; ++i) {
        const Touch& x = a.touches[static_cast<size_t>(i)];
        const Touch& y = b.touches[static_cast<size_t>(i)];
        if (x.fingerId != y.fingerId || x.phase != y.phase || x.position.x != y.position.x ||
            x.position.y != y.position.y)
            return false;
    }
    return true;
}

std::string ContentIdentity(const std::filesystem::path& contentDir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(contentDir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Names with a leading dot stay out of the hash, and disable_recursion_pending keeps the
        // walk out of such directories altogether, so a change in one leaves the identity as it
        // was.
        if (!name.empty() && name[0] == '.') {
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        // Paths relative to contentDir make the hash independent of where the directory lies.
        if (it->is_regular_file()) files.push_back(it->path().lexically_relative(contentDir));
    }
    // The order of a directory walk is unspecified, so without the sort the same files could give
    // different hashes.
    std::sort(files.begin(), files.end());
    Fnv1a hash;
    for (const auto& relative : files) {
        // generic_string uses forward slashes on every platform. The zero byte keeps name and
        // contents apart: a file ab holding c and a file a holding bc would otherwise both feed
        // abc. Its length is given because a view made from the bare literal would be empty.
        hash.Add(relative.generic_string()).Add(std::string_view("\0", 1));
        try {
            hash.Add(TextFile::ReadText(contentDir / relative, ContentLimits::kMaxFileBytes));
        } catch (const TextFile::Error& e) {
            hash.Add(std::string_view(e.reason));  // content that cannot be read is not the recorded one
        }
        hash.Add(std::string_view("\0", 1));
    }
    return Fnv1a::Text(hash.Value());
}

std::string_view GameVersion() { return SLEIGH_VERSION; }

}  // namespace sleigh
