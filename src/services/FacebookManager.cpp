/*
 * Brings up the social SDK when the manager is created and reports level wins to it. An SDK that
 * is already initialized is activated at once; otherwise activation waits for the init callback.
 * The SDK's visibility callback is routed to the game's time control.
 */
#include "services/FacebookManager.h"

#include "feedback/TimeManager.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Log.h"
#include "platform/sdk/SocialSdk.h"

namespace sleigh {

namespace {
constexpr const char* kLevelAchieved = "fb_mobile_level_achieved";
constexpr const char* kLevelParameter = "fb_level";
}  // namespace

void FacebookManager::Created() {
    Manager<FacebookManager>::Created();
    SocialSdk& social = Engine::Current().Social();
    if (social.IsInitialized()) {
        ActivateApp();
        return;
    }
    // The SDK keeps the callbacks beyond this object's life: reach it through a weak handle.
    const Ref<FacebookManager> self(this);
    social.Init(
        [self] {
            // The handle gives null once the manager is gone, so a late callback does nothing.
            if (FacebookManager* manager = self.Get()) manager->InitCallback();
        },
        [self](bool isGameShown) {
            if (FacebookManager* manager = self.Get()) manager->OnHideGame(isGameShown);
        });
}

void FacebookManager::InitCallback() {
    // The callback carries no result, so success is read back from the SDK; a failure is logged
    // and not retried here.
    if (Engine::Current().Social().IsInitialized()) {
        ActivateApp();
    } else {
        Log::Info("Failed to Initialize the Facebook SDK");
    }
}

void FacebookManager::ActivateApp() {
    SocialSdk& social = Engine::Current().Social();
    social.ActivateApp();
    social.SetAdvertiserTrackingEnabled(true);
}

// Despite the name it handles both directions: false when the game is hidden, true when it is
// shown again.
void FacebookManager::OnHideGame(bool isGameShown) {
    // Through the time-scale controller, so that a slow motion survives the hide with its physics step.
    isGameShown ? TimeManager::ShowGame() : TimeManager::HideGame();
}

void FacebookManager::RegisterCompletion(int level) {
    SocialSdk& social = Engine::Current().Social();
    const SocialSdk::Parameters parameters{{kLevelParameter, level}};
    // Before initialization the event is dropped, not queued. The level travels as a parameter and
    // the optional argument stays empty: level 7 is logged with fb_level set to 7.
    if (social.IsInitialized()) social.LogAppEvent(kLevelAchieved, std::nullopt, parameters);
}

void FacebookManager::Describe(TypeBuilder& t) {
    t.Operation("InitCallback", &FacebookManager::InitCallback)
        .Operation("OnHideGame", &FacebookManager::OnHideGame)
        .Operation("RegisterCompletion", &FacebookManager::RegisterCompletion);
}

}  // namespace sleigh
