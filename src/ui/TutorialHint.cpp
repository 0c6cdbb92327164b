#include "ui/TutorialHint.h"

#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Preferences.h"
#include "platform/core/SceneObject.h"
#include "player/Player.h"
#include "player/PlayerController.h"
#include "player/PlayerInputController.h"

namespace sleigh {

bool TutorialHint::Learned() const { return Engine::Current().Prefs().GetInt(learnedKey, 0) != 0; }

void TutorialHint::Show(bool visible) {
    if (SceneObject* shown = content.Get(); shown && shown->ActiveSelf() != visible)
        shown->SetActive(visible);
}

void TutorialHint::Enabled() { Show(!Learned()); }

void TutorialHint::EveryFrame() {
    if (Learned()) {
        Show(false);
        return;
    }
    PlayerController* controller = PlayerController::instance.Get();
    Player* player = controller ? controller->currentPlayer.Get() : nullptr;
    const PlayerInputController* input = player ? player->GetComponent<PlayerInputController>() : nullptr;
    if (!input || input->perfectSlides < landingsToLearn) return;
    Engine::Current().Prefs().SetInt(learnedKey, 1);  // saved with the frame's other changes
    Show(false);
}

void TutorialHint::Describe(TypeBuilder& t) {
    t.Field("content", &TutorialHint::content)
        .Field("learnedKey", &TutorialHint::learnedKey)
        .Field("landingsToLearn", &TutorialHint::landingsToLearn);
}

}  // namespace sleigh
