/*
 * Opens the failed page, writes why the run was lost and plays a sound. Show asks Reason for the
 * text, and Reason follows the live controller to its current player and the ball component on
 * that player's object.
 */
#include "ui/FailedScreen.h"

#include "platform/audio/AudioService.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/TextLabel.h"
#include "player/Player.h"
#include "player/PlayerController.h"
#include "player/PlayerInputController.h"

namespace sleigh {

Ref<FailedScreen> FailedScreen::instance;

void FailedScreen::Created() { instance = this; }

void FailedScreen::Show() {
    UiWindow::Show();
    if (TextLabel* label = reasonLabel.Get()) label->SetText(Reason());
    Engine::Current().Audio().Play("Lose");
}

std::string FailedScreen::Reason() const {
    const PlayerController* controller = PlayerController::instance.Get();
    const Player* player = controller ? controller->currentPlayer.Get() : nullptr;
    const auto* ball = player ? player->Owner().GetComponent<PlayerInputController>() : nullptr;
    // A missing controller, player or ball arrives here as null and gives the gap text, just as a
    // last landing that was not bad does.
    return ball && ball->lastLandingBad ? badLandingText : gapText;
}

void FailedScreen::Describe(TypeBuilder& t) {
    UiWindow::Describe(t);
    t.Field("reasonLabel", &FailedScreen::reasonLabel)
        .Field("gapText", &FailedScreen::gapText)
        .Field("badLandingText", &FailedScreen::badLandingText);
}

}  // namespace sleigh
