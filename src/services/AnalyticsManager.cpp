#include "services/AnalyticsManager.h"

#include <string>

#include "core/DailyCourse.h"
#include "core/LevelManager.h"
#include "platform/content/TypeBuilder.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "services/FacebookManager.h"

namespace sleigh {

namespace {
/// A level by its number; the daily course by its date, so its plays never count as a level's.
void Progression(ProgressionStatus status, int level) {
    const std::string name = DailyCourse::InPlay() ? "daily-" + DailyCourse::Date() : std::to_string(level);
    Engine::Current().Analytics().NewProgressionEvent(status, name);
}
}  // namespace

void AnalyticsManager::RegisterStart(int level) { Progression(ProgressionStatus::Start, level); }

void AnalyticsManager::RegisterFail(int level) { Progression(ProgressionStatus::Fail, level); }

void AnalyticsManager::RegisterCompletion(int level) {
    // The social network hears of levels achieved; a daily course is not one.
    if (!DailyCourse::InPlay())
        FacebookManager::Instance().RegisterCompletion(LevelManager::Instance().Level());
    Progression(ProgressionStatus::Complete, level);
}

void AnalyticsManager::Describe(TypeBuilder& t) {
    t.Operation("RegisterStart", &AnalyticsManager::RegisterStart)
        .Operation("RegisterFail", &AnalyticsManager::RegisterFail)
        .Operation("RegisterCompletion", &AnalyticsManager::RegisterCompletion);
}

}  // namespace sleigh
