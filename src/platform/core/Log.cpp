/*
 * Sends every log line to one place: the installed sink, or standard error when there is none,
 * where the quiet level filters. LogCapture installs a sink that holds its own address and puts
 * the earlier one back at its end, so nested captures must end in reverse order.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace sleigh {
namespace {

Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

LogLevel& QuietBelow() {
    static LogLevel level = LogLevel::Info;
    return level;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    if (CurrentSink()) {
        CurrentSink()(level, line);
        return;
    }
    if (level < QuietBelow()) return;
    // A string_view need not end in a null, so the length is passed along.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Log::SetQuietBelow(LogLevel level) { QuietBelow() = level; }

LogCapture::LogCapture() {
    _previous = Log::SetSink([this](LogLevel level, std::string_view line) {
        _text += Prefix(level);
        _text += line;
        _text += '\n';
        if (level == LogLevel::Error) ++_errors;
    });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(_previous)); }

}  // namespace sleigh
