/*
 * Keeps integers by key in two in-memory maps, the stored values and the overlays laid over them
 * for one run, and moves only the stored ones to and from a JSON file. The constructor loads once;
 * from then on reads come from memory, with an overlay winning over a stored value. Setting or
 * deleting a key marks the values dirty, and the write follows from the frame end, a flush or the
 * destructor. PersistentInt reaches the same values through the current engine.
 */
#include "platform/core/Preferences.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TextFile.h"

namespace sleigh {
namespace {

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

Preferences::Preferences(std::filesystem::path file, RealClock clock)
    : _file(std::move(file)), _clock(clock ? std::move(clock) : RealClock(SteadySeconds)) {
    // Dates the last write one interval back so that the first change need not wait: with the
    // clock at 10.0 this gives 9.75, and EndFrame may save at 10.0 already.
    _lastWrite = _clock() - kSaveInterval;
    Load();
}

Preferences::~Preferences() { Flush(); }

void Preferences::EndFrame() {
    if (!_dirty) return;
    // Changes made inside the interval stay dirty and go out together in one later write.
    if (_clock() - _lastWrite < kSaveInterval) return;
    Save();
}

void Preferences::Flush() {
    if (_dirty) Save();
}

// Leaves the maps empty on each failure, so reads then give their fallbacks. Only what cannot be
// read, or a folder, also blocks later saves; a file set aside does not.
void Preferences::Load() {
    RemoveStaleTemporaries();
    std::string text;
    try {
        text = TextFile::ReadText(_file, kMaxFileBytes);
    } catch (const TextFile::Error& e) {
        using Kind = TextFile::Error::Kind;
        // Nothing there (or a path through a file instead of a folder) holds no saved progress.
        if (e.kind == Kind::Missing) return;
        // A folder in its place is left alone; a device, a fifo or a huge file is no saved progress.
        std::error_code ec;
        if (e.kind == Kind::Unreadable || std::filesystem::is_directory(_file, ec))
            KeepUnreadable(e.code ? std::strerror(e.code) : e.reason);
        else
            SetAside(e.reason);
        return;
    }
    try {
        // Parse returns a finished map or throws, so a bad third key does not leave the first two
        // loaded.
        _values = Parse(text);
    } catch (const std::exception& e) {
        SetAside(e.what());
    }
}

std::map<std::string, int, std::less<>> Preferences::Parse(const std::string& text) {
    const nlohmann::json data = nlohmann::json::parse(text);
    if (!data.is_object()) throw std::runtime_error("is not an object of keys");
    std::map<std::string, int, std::less<>> values;
    for (const auto& [key, value] : data.items()) {
        if (!value.is_number_integer()) throw std::runtime_error("key \"" + key + "\" is not an integer");
        // Values from 2^63 on are read as unsigned and must not wrap round into the range.
        const bool fits = value.is_number_unsigned()
                              ? value.get<uint64_t>() <= uint64_t(INT32_MAX)
                              : value.get<int64_t>() >= INT32_MIN && value.get<int64_t>() <= INT32_MAX;
        // One bad value rejects the whole file: 3000000000 is read as unsigned and exceeds
        // 2147483647, while -5 takes the signed branch and fits.
        if (!fits) throw std::runtime_error("key \"" + key + "\" is out of range");
        values[key] = value.get<int>();
    }
    return values;
}

void Preferences::SetAside(const std::string& problem) {
    std::error_code ec;
    std::filesystem::path backup = _file;
    backup += ".bad";
    // The error code form does not throw, so a failed rename ends up in the log line and the game
    // still starts.
    std::filesystem::rename(_file, backup, ec);
    Log::Error("preferences " + _file.string() + " are damaged (" + problem + "); starting with defaults" +
               (ec ? std::string(", and the bad file could not be kept: ") + ec.message()
                   : ", the bad file is kept as " + backup.string()));
}

void Preferences::KeepUnreadable(const std::string& reason) {
    _readOnly = true;
    // Save returns early in read-only mode and never sets this back, so LastWriteSucceeded stays
    // false for the run.
    _lastWriteOk = false;
    Log::Error("saved progress in " + _file.string() + " cannot be read (" + reason +
               "); playing with defaults, and nothing is saved over it in this run");
}

void Preferences::RemoveStaleTemporaries() const {
    const std::string prefix = _file.filename().string() + ".tmp-";
    std::error_code ec;
    for (std::filesystem::directory_iterator it(_file.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        int pid = 0;
        const char* digits = name.c_str() + prefix.size();
        const auto [last, error] = std::from_chars(digits, name.c_str() + name.size(), pid);
        // The rest of the name must be a positive number and nothing more: "12x" stops at the x
        // and is skipped. Zero and negative ids must not reach kill, where they mean process
        // groups.
        if (error != std::errc() || *last != '\0' || pid <= 0) continue;
        // A save killed part-way leaves its temporary behind; one of a live process is still being written.
        const bool writerGone = pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH);
        std::error_code removeError;
        // Our own id counts as gone because loading comes before this object's first save, so such
        // a file is left from an earlier process. A kill refused for lack of permission means the
        // process exists, and its file stays.
        if (writerGone) std::filesystem::remove(it->path(), removeError);
    }
}

void Preferences::Save() {
    // Cleared before the attempt, so a failing disk or read-only mode does not bring EndFrame back
    // here every interval; the next change marks the values dirty again.
    _dirty = false;
    _lastWrite = _clock();
    if (_readOnly) return;
    ++_writes;
    nlohmann::json data = nlohmann::json::object();
    for (const auto& [key, value] : _values) data[key] = value;
    const std::string text = data.dump(2) + "\n";
    std::error_code ec;
    std::filesystem::create_directories(_file.parent_path(), ec);
    bool ok = true;
    try {
        TextFile::WriteAtomically(_file, text);
    } catch (const TextFile::Error& e) {
        ok = false;
        if (!_writeFailureLogged)
            Log::Error("preferences could not be written to " + _file.string() + ": " +
                       (e.code ? std::strerror(e.code) : e.reason) + "; values are kept for this run");
    }
    // A row of failed writes logs one line; a success in between lets the next failure log again.
    _writeFailureLogged = !ok;
    _lastWriteOk = ok;
}

int Preferences::GetInt(std::string_view key, int fallback) const {
    if (const auto overlay = _overlays.find(key); overlay != _overlays.end()) return overlay->second;
    const auto it = _values.find(key);
    return it == _values.end() ? fallback : it->second;
}

int Preferences::GetStoredInt(std::string_view key, int fallback) const {
    const auto it = _values.find(key);
    return it == _values.end() ? fallback : it->second;
}

void Preferences::SetInt(std::string_view key, int value) {
    // The overlay goes first, even if nothing needs writing: with 3 stored and 7 overlaid, setting
    // 3 makes reads give 3 without a save.
    if (const auto overlay = _overlays.find(key); overlay != _overlays.end()) _overlays.erase(overlay);
    const auto [it, added] = _values.try_emplace(std::string(key), value);
    // An unchanged value is skipped only if the last write succeeded; after a failure, setting the
    // same value again is what retries it.
    if (!added && it->second == value && _lastWriteOk) return;
    it->second = value;
    MarkDirty();
}

bool Preferences::HasKey(std::string_view key) const {
    return _overlays.find(key) != _overlays.end() || _values.find(key) != _values.end();
}

void Preferences::DeleteKey(std::string_view key) {
    if (const auto overlay = _overlays.find(key); overlay != _overlays.end()) _overlays.erase(overlay);
    const auto it = _values.find(key);
    // A key that was only overlaid is not in the file, so dropping it needs no write.
    if (it == _values.end()) return;
    _values.erase(it);
    MarkDirty();
}

void Preferences::DeleteAll() {
    _overlays.clear();
    _values.clear();
    // Saves directly, without the dirty check or the interval, so the file is rewritten even if
    // the maps were already empty.
    Save();
}

void Preferences::Overlay(std::string_view key, int value) { _overlays[std::string(key)] = value; }

std::map<std::string, int, std::less<>> Preferences::Values() const {
    std::map<std::string, int, std::less<>> values = _values;
    for (const auto& [key, value] : _overlays) values[key] = value;
    return values;
}

// Looked up on each call and not cached, so overlays and changes made elsewhere under the same key
// show at once.
int PersistentInt::Value() const { return Engine::Current().Prefs().GetInt(_key, _fallback); }

void PersistentInt::SetValue(int value) { Engine::Current().Prefs().SetInt(_key, value); }

}  // namespace sleigh
