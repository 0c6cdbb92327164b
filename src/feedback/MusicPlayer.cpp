/*
 * Picks between two music ids by the type of the screen shown. It asks the controller for the
 * present screen once, then reacts to its screen callback until destroyed.
 */
#include "feedback/MusicPlayer.h"

#include "core/PlaytimeController.h"
#include "platform/audio/AudioService.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "ui/MenuScreen.h"

namespace sleigh {

void MusicPlayer::FirstFrame() {
    PlaytimeController* controller = PlaytimeController::instance.Get();
    if (!controller) return;
    controller->onScreenLoaded.Register(this, &MusicPlayer::OnScreenShown, "MusicPlayer.OnScreenShown");
    // The present screen may have been reported before this registration, so it is handled here
    // directly. It may be null, which OnScreenShown ignores.
    OnScreenShown(controller->currentScreen.Get());
}

void MusicPlayer::Destroyed() {
    if (PlaytimeController* controller = PlaytimeController::instance.Get())
        controller->onScreenLoaded.Unregister(this, &MusicPlayer::OnScreenShown);
}

void MusicPlayer::OnScreenShown(UiWindow* window) {
    if (!window) return;
    // The cast also accepts classes derived from MenuScreen.
    const bool menu = dynamic_cast<MenuScreen*>(window) != nullptr;
    Engine::Current().Audio().PlayMusic(menu ? menuMusic : playMusic);
}

void MusicPlayer::Describe(TypeBuilder& t) {
    t.Field("menuMusic", &MusicPlayer::menuMusic).Field("playMusic", &MusicPlayer::playMusic);
}

}  // namespace sleigh
