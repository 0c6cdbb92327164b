#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace sleigh {

enum class LogLevel { Info, Warning, Error };

/// The engine log. Lines go to standard error unless a sink is installed (tests capture them).
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }
    static void Write(LogLevel level, std::string_view line);

    /// Replaces the sink; returns the previous one. An empty sink restores standard error.
    static Sink SetSink(Sink sink);
    /// Only lines at or above this level reach standard error (the sink sees every line).
    static void SetQuietBelow(LogLevel level);
};

/// Collects log lines while it lives (for tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::string& Text() const { return _text; }
    bool Contains(std::string_view part) const { return _text.find(part) != std::string::npos; }
    int ErrorCount() const { return _errors; }
    void Clear() {
        _text.clear();
        _errors = 0;
    }

private:
    std::string _text;
    int _errors = 0;
    Log::Sink _previous;
};

}  // namespace sleigh
