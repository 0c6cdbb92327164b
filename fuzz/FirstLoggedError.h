#pragma once
#include <string>

#include "platform/core/Log.h"

namespace sleigh {

/// While it lives, keeps the first error the game logs (the clear error a fuzz input met) instead of
/// printing it.
class FirstLoggedError {
public:
    explicit FirstLoggedError(std::string& error)
        : _previous(Log::SetSink([&error](LogLevel level, std::string_view line) {
              if (level == LogLevel::Error && error.empty()) error = line;
          })) {}
    ~FirstLoggedError() { Log::SetSink(_previous); }
    FirstLoggedError(const FirstLoggedError&) = delete;
    FirstLoggedError& operator=(const FirstLoggedError&) = delete;

private:
    Log::Sink _previous;
};

}  // namespace sleigh
