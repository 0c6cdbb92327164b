#include "platform/sdk/AnalyticsSdk.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace sleigh {

const char* ToString(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "Start";
        case ProgressionStatus::Complete: return "Complete";
        case ProgressionStatus::Fail: return "Fail";
    }
    return "Undefined";
}

AnalyticsSdk::AnalyticsSdk(std::filesystem::path file) : _file(std::move(file)) {}

void AnalyticsSdk::Initialize() {
    _initialized = true;
    Append(nlohmann::json{{"call", "initialize"}}.dump());
}

void AnalyticsSdk::NewProgressionEvent(ProgressionStatus status, std::string_view progression01) {
    Append(nlohmann::json{{"call", "progression"},
                          {"status", ToString(status)},
                          {"progression", std::string(progression01)}}
               .dump());
}

void AnalyticsSdk::Append(const std::string& line) {
    std::error_code ec;
    std::filesystem::create_directories(_file.parent_path(), ec);
    std::ofstream out(_file, std::ios::app);
    out << line << '\n';
    out.flush();
    if (!out && !_failureLogged) {
        _failureLogged = true;
        Log::Error("analytics events cannot be written to " + _file.string() + "; the game goes on");
    }
}

}  // namespace sleigh
