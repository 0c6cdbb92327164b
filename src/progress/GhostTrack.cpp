#include "progress/GhostTrack.h"

#include <fcntl.h>
#include <unistd.h>

#include <signal.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace sleigh {

namespace {

constexpr const char* kFormat = "sleighride ghost";
constexpr float kMaxCoordinate = 1.0e6f;

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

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

void GhostTrack::RemoveStaleTemporaries(const std::filesystem::path& dataDir) {
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(dataDir, ec); !ec && it != std::filesystem::end(it);
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const size_t mark = name.find(".json.tmp-");
        if (name.rfind("ghost-level", 0) != 0 || mark == std::string::npos) continue;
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
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::string text;
    text.resize(kMaxFileBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    auto track = Parse(text, error);
    if (!track) error = file.string() + ": " + error;
    return track;
}

bool GhostTrack::Save(const std::filesystem::path& file, std::string& error) const {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path temp = file;
    temp += ".tmp-" + std::to_string(::getpid());
    const std::string text = ToText();
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool ok = fd >= 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
    const int savedErrno = errno;
    if (fd >= 0) ::close(fd);
    if (ok) ok = ::rename(temp.c_str(), file.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        error = file.string() + ": " + std::strerror(savedErrno);
        return false;
    }
    SyncFolder(file.parent_path());
    return true;
}

}  // namespace sleigh
