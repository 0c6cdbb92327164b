#include "platform/core/Preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace sleigh {
namespace {

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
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

}  // namespace

Preferences::Preferences(std::filesystem::path file) : _file(std::move(file)) { Load(); }

void Preferences::Load() {
    std::error_code ec;
    if (!std::filesystem::exists(_file, ec)) return;
    std::ifstream in(_file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string problem;
    try {
        if (!in && !in.eof()) throw std::runtime_error("cannot be read");
        const nlohmann::json data = nlohmann::json::parse(text.str());
        if (!data.is_object()) throw std::runtime_error("is not an object of keys");
        std::map<std::string, int, std::less<>> values;
        for (const auto& [key, value] : data.items()) {
            if (!value.is_number_integer()) throw std::runtime_error("key \"" + key + "\" is not an integer");
            const auto v = value.get<long long>();
            if (v < INT32_MIN || v > INT32_MAX) throw std::runtime_error("key \"" + key + "\" is out of range");
            values[key] = static_cast<int>(v);
        }
        _values = std::move(values);
        return;
    } catch (const std::exception& e) {
        problem = e.what();
    }
    std::filesystem::path backup = _file;
    backup += ".bad";
    std::filesystem::rename(_file, backup, ec);
    Log::Error("preferences " + _file.string() + " are unreadable (" + problem + "); starting with defaults" +
               (ec ? std::string(", and the bad file could not be kept: ") + ec.message()
                   : ", the bad file is kept as " + backup.string()));
}

void Preferences::Save() {
    nlohmann::json data = nlohmann::json::object();
    for (const auto& [key, value] : _values) data[key] = value;
    const std::string text = data.dump(2) + "\n";
    std::error_code ec;
    std::filesystem::create_directories(_file.parent_path(), ec);
    std::filesystem::path temp = _file;
    temp += ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool ok = fd >= 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
    const int savedErrno = errno;
    if (fd >= 0) ::close(fd);
    if (ok) ok = ::rename(temp.c_str(), _file.c_str()) == 0;
    if (ok) SyncFolder(_file.parent_path());
    if (!ok) {
        ::unlink(temp.c_str());
        if (!_writeFailureLogged)
            Log::Error("preferences could not be written to " + _file.string() + ": " + std::strerror(savedErrno) +
                       "; values are kept for this run");
        _writeFailureLogged = true;
    } else {
        _writeFailureLogged = false;
    }
    _lastWriteOk = ok;
}

int Preferences::GetInt(std::string_view key, int fallback) const {
    if (const auto overlay = _overlays.find(key); overlay != _overlays.end()) return overlay->second;
    const auto it = _values.find(key);
    return it == _values.end() ? fallback : it->second;
}

void Preferences::SetInt(std::string_view key, int value) {
    if (const auto overlay = _overlays.find(key); overlay != _overlays.end()) _overlays.erase(overlay);
    _values[std::string(key)] = value;
    Save();
}

bool Preferences::HasKey(std::string_view key) const {
    return _overlays.find(key) != _overlays.end() || _values.find(key) != _values.end();
}

void Preferences::DeleteKey(std::string_view key) {
    if (const auto overlay = _overlays.find(key); overlay != _overlays.end()) _overlays.erase(overlay);
    const auto it = _values.find(key);
    if (it == _values.end()) return;
    _values.erase(it);
    Save();
}

void Preferences::DeleteAll() {
    _overlays.clear();
    _values.clear();
    Save();
}

void Preferences::Overlay(std::string_view key, int value) {
    _overlays[std::string(key)] = value;
}

std::map<std::string, int, std::less<>> Preferences::Values() const {
    std::map<std::string, int, std::less<>> values = _values;
    for (const auto& [key, value] : _overlays) values[key] = value;
    return values;
}

int PersistentInt::Value() const { return Engine::Current().Prefs().GetInt(_key, _fallback); }

void PersistentInt::SetValue(int value) { Engine::Current().Prefs().SetInt(_key, value); }

}  // namespace sleigh
