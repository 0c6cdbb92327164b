#include "progress/GhostTrack.h"

#include <unistd.h>

#include <signal.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/TextFile.h"

namespace sleigh {

namespace {

constexpr const char* kFormat = "sleighride ghost";
constexpr float kMaxCoordinate = 1.0e6f;

bool IntField(const nlohmann::json& j, const char* name, int low, int high, int& out, std::string& error) {
    const auto it = j.find(name);
    if (it == j.end() || !it->is_number_integer() || *it < low || *it > high) {
        error = std::string("\"") + name + "\" is missing or out of range";
        return false;
    }
    out = it->get<int>();
    return true;
}

}  // namespace

std::filesystem::path GhostTrack::FileFor(const std::filesystem::path& dataDir, int scene) {
    return dataDir / ("ghost-level" + std::to_string(scene) + ".json");
}

std::filesystem::path GhostTrack::FileForDaily(const std::filesystem::path& dataDir,
                                               const std::string& date) {
    return dataDir / ("ghost-daily-" + date + ".json");
}

void GhostTrack::RemoveStaleTemporaries(const std::filesystem::path& dataDir) {
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(dataDir, ec); !ec && it != std::filesystem::end(it);
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const size_t mark = name.find(".json.tmp-");
        const bool ghost = name.rfind("ghost-level", 0) == 0 || name.rfind("ghost-daily-", 0) == 0;
        if (!ghost || mark == std::string::npos) continue;
        const char* digits = name.c_str() + mark + 10;
        int pid = 0;
        const auto [last, error] = std::from_chars(digits, name.c_str() + name.size(), pid);
        if (error != std::errc() || *last != '\0' || pid <= 0) continue;
        const bool writerGone = pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH);
        std::error_code removeError;
        if (writerGone) std::filesystem::remove(it->path(), removeError);
    }
}

Vec3 GhostTrack::PoseAt(double seconds) const {
    if (poses.empty()) return {};
    const double at = std::max(0.0, seconds) / sampleSeconds;
    const size_t index = static_cast<size_t>(at);
    if (index + 1 >= poses.size()) return poses.back();
    const float t = static_cast<float>(at - static_cast<double>(index));
    return poses[index] + (poses[index + 1] - poses[index]) * t;
}

std::string GhostTrack::ToText() const {
    std::ostringstream out;
    out << "{\"format\": \"" << kFormat << "\", \"version\": " << kVersion << ", \"scene\": " << scene
        << ", \"herd\": " << result.herd << ", \"step\": " << result.step
        << ", \"sampleSeconds\": " << nlohmann::json(sampleSeconds).dump() << ",\n\"poses\": [";
    for (size_t i = 0; i < poses.size(); ++i) {
        const Vec3 p = poses[i];
        out << (i ? ",\n" : "\n") << "[" << nlohmann::json(p.x).dump() << ", " << nlohmann::json(p.y).dump()
            << ", " << nlohmann::json(p.z).dump() << "]";
    }
    out << "]}\n";
    return out.str();
}

std::optional<GhostTrack> GhostTrack::Parse(std::string_view text, std::string& error) {
    if (text.size() > kMaxFileBytes) {
        error = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return std::nullopt;
    }
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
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
        if (!ok || !(std::fabs(v.x) < kMaxCoordinate && std::fabs(v.y) < kMaxCoordinate &&
                     std::fabs(v.z) < kMaxCoordinate)) {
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
        std::filesystem::create_directories(file.parent_path(), ec);
        TextFile::WriteAtomically(file, ToText());
        return true;
    } catch (const TextFile::Error& e) {
        error = e.what();
        return false;
    }
}

}  // namespace sleigh
