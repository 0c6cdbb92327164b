/*
 * Turns level starts, fails and wins into analytics progression events, with the level number sent
 * as decimal text. Starts and fails go to analytics alone, while a win is reported to the social
 * side first.
 */
#include "services/AnalyticsManager.h"

#include <string>

#include "core/LevelManager.h"
#include "platform/content/TypeBuilder.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "services/FacebookManager.h"

namespace sleigh {

namespace {
void Progression(ProgressionStatus status, int level) {
    Engine::Current().Analytics().NewProgressionEvent(status, std::to_string(level));
}
}  // namespace

void AnalyticsManager::RegisterStart(int level) { Progression(ProgressionStatus::Start, level); }

void AnalyticsManager::RegisterFail(int level) { Progression(ProgressionStatus::Fail, level); }

void AnalyticsManager::RegisterCompletion(int level) {
    // This level comes from LevelManager and not from the argument, so the two reports agree only
    // while the stored level equals the one passed in.
    FacebookManager::Instance().RegisterCompletion(LevelManager::Instance().Level());
    Progression(ProgressionStatus::Complete, level);
}

void AnalyticsManager::Describe(TypeBuilder& t) {
    t.Operation("RegisterStart", &AnalyticsManager::RegisterStart)
        .Operation("RegisterFail", &AnalyticsManager::RegisterFail)
        .Operation("RegisterCompletion", &AnalyticsManager::RegisterCompletion);
}

}  // namespace sleigh
