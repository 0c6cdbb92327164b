/*
 * Turns analytics calls into compact JSON objects, one line each, and hands them to the event log,
 * which absorbs write failures.
 */
#include "platform/sdk/AnalyticsSdk.h"

#include <nlohmann/json.hpp>

namespace sleigh {

const char* ToString(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    // Reached only by a value outside the three enumerators, such as one cast from an integer.
    return "Undefined";
}

AnalyticsSdk::AnalyticsSdk(std::filesystem::path file) : _log(std::move(file), "analytics events") {}

void AnalyticsSdk::Initialize() {
    // Set whatever becomes of the write, since Append returns no result.
    _initialized = true;
    Append(nlohmann::json{{"call", "initialize"}}.dump());
}

void AnalyticsSdk::NewProgressionEvent(ProgressionStatus status, std::string_view progression01) {
    Append(nlohmann::json{
        {"call", "progression"}, {"status", ToString(status)}, {"progression", std::string(progression01)}}
               .dump());
}

}  // namespace sleigh
