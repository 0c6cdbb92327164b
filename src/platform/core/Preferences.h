#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace sleigh {

/// Integers by key, kept in one JSON file that is rewritten atomically (temp file, fsync, rename, fsync of
/// the folder). A change only marks the values dirty: EndFrame writes them at most once per kSaveInterval
/// of real time, Flush at once (a level won, the game paused or hidden, quit); so a kill loses at most
/// the changes of the last interval. DeleteAll writes at once, and the destructor flushes. A broken file
/// never stops the game: a damaged one (or a device, a fifo, a file over kMaxFileBytes) is set aside as a
/// backup and the game starts with the defaults; one
/// that cannot be read (permissions, I/O) is left as it is, the game plays with the defaults and saves
/// nothing over it in this run. Either logs one line. A failed write is logged and the value stays in memory
/// for the run. Temporaries left by a killed save are removed on load.
class Preferences {
public:
    /// Real seconds, from any fixed origin: when the last write was and whether the next may go.
    using RealClock = std::function<double()>;
    /// the least real time between two writes of EndFrame
    static constexpr double kSaveInterval = 0.25;
    /// Bytes the file may hold: a few keys take some hundred. A larger file is set aside like a damaged one.
    static constexpr size_t kMaxFileBytes = 1u << 20;

    /// `clock` empty: the steady wall clock.
    explicit Preferences(std::filesystem::path file, RealClock clock = {});
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    int GetInt(std::string_view key, int fallback = 0) const;
    void SetInt(std::string_view key, int value);
    /// The value stored under `key`, an overlay or not.
    int GetStoredInt(std::string_view key, int fallback = 0) const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    /// Reads of `key` give `value` for this run without storing it, until the key is set or deleted: a run
    /// that starts at a chosen level leaves the stored one alone until it advances.
    void Overlay(std::string_view key, int value);

    /// Every key with the value a read gives (an overlay's where there is one), in key order.
    std::map<std::string, int, std::less<>> Values() const;
    const std::filesystem::path& File() const { return _file; }
    /// True when the last write reached the disk.
    bool LastWriteSucceeded() const { return _lastWriteOk; }

    /// Writes the changes, if any, when kSaveInterval has passed since the last write (end of a frame).
    void EndFrame();
    /// Writes the changes, if any, now.
    void Flush();
    /// Changes not yet written.
    bool Dirty() const { return _dirty; }
    /// Writes of the file since the start (for tests and benchmarks).
    long Writes() const { return _writes; }

private:
    void Load();
    void Save();
    static std::map<std::string, int, std::less<>> Parse(const std::string& text);
    /// Moves a damaged file to <file>.bad, so that the next save does not destroy it.
    void SetAside(const std::string& problem);
    /// Plays on without the saved progress and never writes over it.
    void KeepUnreadable(const std::string& reason);
    /// Deletes <file>.tmp-<pid> files of processes that no longer run.
    void RemoveStaleTemporaries() const;

    void MarkDirty() { _dirty = true; }

    std::filesystem::path _file;
    RealClock _clock;
    double _lastWrite = -kSaveInterval;  ///< real time of the last write (the first may go at once)
    bool _dirty = false;
    long _writes = 0;
    std::map<std::string, int, std::less<>> _values;
    std::map<std::string, int, std::less<>> _overlays;
    bool _lastWriteOk = true;
    bool _readOnly = false;  ///< the file could not be read: nothing is written over it
    bool _writeFailureLogged = false;
};

/// An integer kept in the preferences under a key, with a default for a key never written.
class PersistentInt {
public:
    PersistentInt(std::string key, int fallback = 0) : _key(std::move(key)), _fallback(fallback) {}

    int Value() const;
    void SetValue(int value);
    const std::string& Key() const { return _key; }
    int Default() const { return _fallback; }

private:
    std::string _key;
    int _fallback;
};

}  // namespace sleigh
