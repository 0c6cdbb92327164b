/*
 * Carries a ghost's path between memory and JSON text, and finds positions along it. Save goes
 * through ToText to an atomic write; Load reads at most kMaxFileBytes and hands the text to Parse,
 * which refuses a whole track over one bad pose. Both turn a TextFile::Error into a failed result
 * with its message in `error`. ToText and Parse share kFormat, kVersion and the field names, so a
 * change to one needs the same change in the other. PoseAt relies on the sampleSeconds range that
 * Parse enforces.
 */
#include "progress/GhostTrack.h"

#include <unistd.h>

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/content/JsonReader.h"
#include "platform/core/TextFile.h"

namespace sleigh {

namespace {

constexpr const char* kFormat = "sleighride ghost";
constexpr float kMaxCoordinate = 1.0e6f;

// The range is checked on the JSON value, before it is narrowed to int, so 5000000000 is refused
// instead of wrapping into the range. Both bounds are included, and a number such as 3.0 is
// refused because it is not stored as an integer. `out` is left alone on failure.
bool IntField(const nlohmann::json& j, const char* name, int low, int high, int& out, std::string& error) {
    const auto it = j.find(name);
    if (it == j.end() || !it->is_number_integer() || *it < low || *it > high) {
        error = std::string("\"") + name + "\" is missing or out of range";
        return false;
    }
    out = it->get<int>();
    return true;
}

/// Room for one pose's line: three numbers of up to 24 characters and their separators.
constexpr size_t kPoseChars = 3 * 24 + 8;

/// A coordinate as the shortest text that reads back as the same double (so as the same float), with
/// ".0" after a whole number, as nlohmann's writer prints a floating-point value.
void AppendNumber(std::string& out, double value) {
    // JSON has no NaN or infinity. Parse accepts only numbers in a pose, so the "null" written
    // here makes it refuse the file.
    if (!std::isfinite(value)) {
        out += "null";  // never recorded: a ghost holding one is refused when read
        return;
    }
#if defined(__cpp_lib_to_chars)
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    if (error == std::errc()) {
        out.append(text, end);
        // to_chars writes 3.0 as "3"; the added ".0" keeps it a floating-point value for a JSON
        // reader. A text with an exponent, such as "1e+20", already reads as one and stays as it
        // is.
        if (std::find_if(text, end, [](char c) { return c == '.' || c == 'e'; }) == end) out += ".0";
        return;
    }
#endif
    out += nlohmann::json(value).dump();  // a library without floating-point to_chars
}

}  // namespace

std::filesystem::path GhostTrack::FileFor(const std::filesystem::path& dataDir, int scene) {
    return dataDir / ("ghost-level" + std::to_string(scene) + ".json");
}

std::filesystem::path GhostTrack::FileForDaily(const std::filesystem::path& dataDir,
                                               const std::string& date) {
    return dataDir / ("ghost-daily-" + date + ".json");
}

// Looks for names such as "ghost-level3.json.tmp-812", where the digits after the mark are taken
// as the writer's process id. A folder that can't be opened or read on ends the loop quietly.
void GhostTrack::RemoveStaleTemporaries(const std::filesystem::path& dataDir) {
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(dataDir, ec); !ec && it != std::filesystem::end(it);
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const size_t mark = name.find(".json.tmp-");
        const bool ghost = name.rfind("ghost-level", 0) == 0 || name.rfind("ghost-daily-", 0) == 0;
        if (!ghost || mark == std::string::npos) continue;
        // The mark ".json.tmp-" is 10 characters long, so this points at the first digit.
        const char* digits = name.c_str() + mark + 10;
        int pid = 0;
        const auto [last, error] = std::from_chars(digits, name.c_str() + name.size(), pid);
        // The digits must run to the terminating null of c_str, so "812x" is left alone. Zero and
        // negative numbers are refused because kill reads them as process groups, not as one
        // process.
        if (error != std::errc() || *last != '\0' || pid <= 0) continue;
        // Signal 0 sends nothing and only tests whether the process exists. Only ESRCH counts as
        // gone: a process of another user fails with EPERM and is still running. This process's
        // own id counts as gone too, as a leftover of an earlier process with the same number, so
        // call this while no ghost save of this process is under way.
        const bool writerGone = pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH);
        std::error_code removeError;
        if (writerGone) std::filesystem::remove(it->path(), removeError);
    }
}

Vec3 GhostTrack::PoseAt(double seconds) const {
    if (poses.empty()) return {};
    // Time becomes a position counted in samples. With samples 0.25 s apart, 0.6 s gives 2.4:
    // index 2, then 0.4 of the way from pose 2 to pose 3. Times before the start are held at pose
    // 0.
    const double at = std::max(0.0, seconds) / sampleSeconds;
    const size_t index = static_cast<size_t>(at);
    // Interpolation needs a following pose, so the last sample and all later times give the last
    // pose. A track of one pose gives that pose at any time.
    if (index + 1 >= poses.size()) return poses.back();
    const float t = static_cast<float>(at - static_cast<double>(index));
    return poses[index] + (poses[index + 1] - poses[index]) * t;
}

std::string GhostTrack::ToText() const {
    std::string out = std::string("{\"format\": \"") + kFormat +
                      "\", \"version\": " + std::to_string(kVersion) +
                      ", \"scene\": " + std::to_string(scene) + ", \"herd\": " + std::to_string(result.herd) +
                      ", \"step\": " + std::to_string(result.step) + ", \"sampleSeconds\": ";
    AppendNumber(out, sampleSeconds);
    out += ",\n\"poses\": [";
    // Reserving for the longest possible lines up front keeps thousands of poses from growing the
    // string again and again.
    out.reserve(out.size() + poses.size() * kPoseChars + 4);
    for (size_t i = 0; i < poses.size(); ++i) {
        const Vec3 p = poses[i];
        out += i ? ",\n[" : "\n[";
        AppendNumber(out, p.x);
        out += ", ";
        AppendNumber(out, p.y);
        out += ", ";
        AppendNumber(out, p.z);
        out += ']';
    }
    out += "]}\n";
    return out;
}

std::optional<GhostTrack> GhostTrack::Parse(std::string_view text, std::string& error) {
    // The size is checked before parsing, so an oversized text costs no parse.
    if (text.size() > kMaxFileBytes) {
        error = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return std::nullopt;
    }
    nlohmann::json j;
    // A text JsonReader turns down gets a second reading by nlohmann, called so that a syntax
    // error gives a discarded value instead of an exception; the next check catches that value.
    if (!JsonReader::Read(text, j)) j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    if (j.value("format", "") != kFormat || j.value("version", 0) != kVersion) {
        error = "not a ghost of this version";
        return std::nullopt;
    }
    GhostTrack track;
    if (!IntField(j, "scene", 0, 1 << 20, track.scene, error) ||
        !IntField(j, "herd", 1, 1 << 20, track.result.herd, error) ||
        !IntField(j, "step", 0, 1 << 10, track.result.step, error))
        return std::nullopt;
    const auto seconds = j.find("sampleSeconds");
    // The lower bound keeps PoseAt from dividing by zero or by a negative step.
    if (seconds == j.end() || !seconds->is_number() || !(*seconds >= 0.001) || !(*seconds <= 10.0)) {
        error = "\"sampleSeconds\" is missing or out of range";
        return std::nullopt;
    }
    track.sampleSeconds = seconds->get<float>();
    const auto poses = j.find("poses");
    if (poses == j.end() || !poses->is_array() || poses->empty() || poses->size() > kMaxSamples) {
        error = "\"poses\" is missing, empty or longer than " + std::to_string(kMaxSamples);
        return std::nullopt;
    }
    track.poses.reserve(poses->size());
    for (const auto& p : *poses) {
        const bool ok =
            p.is_array() && p.size() == 3 && p[0].is_number() && p[1].is_number() && p[2].is_number();
        const Vec3 v = ok ? Vec3{p[0].get<float>(), p[1].get<float>(), p[2].get<float>()} : Vec3{};
        // The comparisons are written as "below the limit" and then negated, so a NaN, for which
        // they are false, is refused as well.
        if (!ok || !(std::fabs(v.x) < kMaxCoordinate && std::fabs(v.y) < kMaxCoordinate &&
                     std::fabs(v.z) < kMaxCoordinate)) {
            // Poses before this one were all added, so the size is the index of the bad one,
            // counted from 0.
            error = "pose " + std::to_string(track.poses.size()) + " is not three finite numbers";
            return std::nullopt;
        }
        track.poses.push_back(v);
    }
    return track;
}

std::optional<GhostTrack> GhostTrack::Load(const std::filesystem::path& file, std::string& error) {
    try {
        auto track = Parse(TextFile::ReadText(file, kMaxFileBytes), error);
        // Parse knows only the text, so the file's name is put in front of its message here.
        if (!track) error = file.string() + ": " + error;
        return track;
    } catch (const TextFile::Error& e) {
        error = e.what();
        return std::nullopt;
    }
}

bool GhostTrack::Save(const std::filesystem::path& file, std::string& error) const {
    try {
        std::error_code ec;
        // The error code is not looked at: whether the save worked is decided by the write below.
        std::filesystem::create_directories(file.parent_path(), ec);
        // Replaced whole (a kill leaves the old file or the new one) without waiting for the disk: the best
        // itself is synced in the preferences, and a ghost cut short by a power cut is refused when read.
        TextFile::WriteAtomically(file, ToText(), TextFile::Sync::None);
        return true;
    } catch (const TextFile::Error& e) {
        error = e.what();
        return false;
    }
}

}  // namespace sleigh
