#pragma once
#include <filesystem>
#include <string>
#include <string_view>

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
    const std::filesystem::path& File() const { return _file; }

private:
    void Append(const std::string& line);

    std::filesystem::path _file;
    bool _initialized = false;
    bool _failureLogged = false;
};

const char* ToString(ProgressionStatus status);

}  // namespace sleigh
