#include "ui/VictoryScreen.h"

#include "core/PlaytimeController.h"
#include "feedback/CoinFeedback.h"
#include "feedback/CoinManager.h"
#include "feedback/SoundManager.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace sleigh {

Ref<VictoryScreen> VictoryScreen::instance;

void VictoryScreen::Created() { instance = this; }

// Run like a real-time sequence with no pause: it completes inside the call and an error is logged, never
// raised to the caller. The guard gives that without a coroutine frame per switch.
void VictoryScreen::Show() {
    Engine::Current().Guard(*this, "Show", [this] {
        UiWindow::Show();
        SoundManager::Instance().PlayAudio("Win");
    });
}

void VictoryScreen::EarnCoinsFromVictory(int value) {
    // The coins leave from the page's own counter, wherever the flying coins' layer lies.
    const Vec3 start = CoinFeedback::Instance().Unwrap().FlightPositionOf(coinWidget->Node());
    CoinManager::Instance().EarnCoinFromPosition(value, start, false);
}

void VictoryScreen::NoThanks() { PlaytimeController::instance->LoadMenuWindow(); }

void VictoryScreen::Describe(TypeBuilder& t) {
    UiWindow::Describe(t);
    t.Field("coinWidget", &VictoryScreen::coinWidget)
        .Operation("EarnCoinsFromVictory", &VictoryScreen::EarnCoinsFromVictory)
        .Operation("NoThanks", &VictoryScreen::NoThanks)
        .Operation("TryGet80Coins", &VictoryScreen::TryGet80Coins);
}

}  // namespace sleigh
