#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/sdk/EventLogFile.h"

namespace sleigh {

enum class ProgressionStatus { Start = 1, Complete = 2, Fail = 3 };

/// The analytics SDK front. The file-backed implementation appends one JSON line per call to
/// analytics.jsonl in the data folder: {"call": "initialize"} and
/// {"call": "progression", "status": "Start", "progression": "0"}. An unwritable folder is logged once.
class AnalyticsSdk {
public:
    explicit AnalyticsSdk(std::filesystem::path file);

    void Initialize();
    void NewProgressionEvent(ProgressionStatus status, std::string_view progression01);
    bool IsInitialized() const { return _initialized; }
    const std::filesystem::path& File() const { return _log.Path(); }

private:
    void Append(const std::string& line) { _log.Append(line); }

    EventLogFile _log;
    bool _initialized = false;
};

const char* ToString(ProgressionStatus status);

}  // namespace sleigh
